#pragma once

#include <QString>
#include <QVariantMap>

// The program's scripts for the pages it shows, kept as files beside this class (scripts/,
// compiled in as resources) instead of strings in the code that runs them. Each file holds one
// function expression that takes its parameters as one object:
//
//     (function (p) { if (document.body) document.body.style.zoom = p.percent + '%'; })
//
// text() calls it with the parameters as a JSON object, so a value (a page's title, an address)
// is always data in the script and can never become code of it, and with what the scripts share
// (scripts/shared.js: the document of the focused frame) as a second argument.
class PageScript
{
public:
    // The script of scripts/<name>.js called with the parameters; "" (and a warning) when the
    // program holds no script of that name.
    static QString text(const QString& name, const QVariantMap& parameters = {});
};
