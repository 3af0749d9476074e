#include "app/UiText.h"

#include "app/AppError.h"
#include "app/LangaugeUtils.h"

#include <QFile>

namespace AppInit {

namespace {

QHash<int, QString>& namedTexts()
{
    static QHash<int, QString> texts;
    return texts;
}

constexpr auto kTablePath = ":/vantrel/uitext_en.txt";

// Entries that only serve inside a composed form and have no named text of their own.
constexpr int kSecondLineOfConflict = 1038;

} // namespace

QHash<int, QString> ParseUiTextTable(const QString& source)
{
    QHash<int, QString> table;
    const QStringList lines = source.split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype first = line.indexOf('"');
        const qsizetype last = line.lastIndexOf('"');
        bool isNumber = false;
        const int id = line.left(first).trimmed().toInt(&isNumber);
        if (first < 0 || last <= first || !isNumber)
            continue;
        QString text = line.mid(first + 1, last - first - 1);
        text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        table.insert(id, text);
    }
    return table;
}

std::optional<quint32> LoadTimeThreadLocale(quint32 systemLcid, quint32 userLcid)
{
    constexpr quint32 kGerman = 1031;
    if (systemLcid == userLcid)
        return std::nullopt;
    if ((userLcid & 0xFu) == 0x7u)
        return kGerman;
    return std::nullopt;
}

void LoadResStrings()
{
    if (const auto locale =
            LoadTimeThreadLocale(LangaugeUtils::SystemDefaultLcid(), LangaugeUtils::UserDefaultLcid()))
        LangaugeUtils::SetThreadLocale(*locale);

    QFile file(QString::fromLatin1(kTablePath));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError("The UI text table cannot be read", ErrorNumber::FileNotFound);
    QHash<int, QString> table = ParseUiTextTable(QString::fromUtf8(file.readAll()));

    for (int id : {kSecondLineOfConflict, 1039, 1084, 1116}) {
        if (!table.contains(id))
            throw AppError(QStringLiteral("UI text %1 is missing").arg(id), ErrorNumber::FileNotFound);
    }
    const QString secondLine = table.take(kSecondLineOfConflict);
    table[1039] += "\r\n" + secondLine;
    table[1084] += "\r\n" + secondLine;
    table[1116] += QStringLiteral("\r\r");
    namedTexts() = std::move(table);
}

const QString& UIText(int id)
{
    static const QString empty;
    const auto& texts = namedTexts();
    const auto it = texts.constFind(id);
    return it == texts.cend() ? empty : *it;
}

} // namespace AppInit
