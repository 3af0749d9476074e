#pragma once

#include <QByteArray>

namespace pugi {
class xml_document;
} // namespace pugi

// The document as the UTF-8 bytes of its file: pugixml's default formatting, each level
// indented by the given text.
QByteArray XmlDocumentBytes(const pugi::xml_document& document, const char* indent);
