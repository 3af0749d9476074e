#include "FuzzSupport.h"

#include "platform/XmlDocument.h"

// XmlDocument's loads from a file's bytes and from a text, and the save of what loaded: a
// document the program saved must load again, or the file would be lost at its next reading,
// and as the same document, or each save would change it further.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    XmlDocument document;
    if (document.loadBytes(bytes)) {
        XmlDocument saved;
        if (!saved.loadBytes(document.bytes()))
            qFatal("A saved document does not load again: %s", qPrintable(saved.parseError().reason));
        if (saved.bytes() != document.bytes())
            qFatal("A saved document loads as another one");
    }
    XmlDocument fromText;
    fromText.loadXML(QString::fromUtf8(bytes));
    XmlDocument::text(fromText.documentElement());
    return 0;
}
