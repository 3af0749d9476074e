#pragma once

#include <QByteArray>

namespace pugi {
class xml_document;
} // namespace pugi

// Whether pugixml puts its own declaration (<?xml version="1.0"?>) before a document that has
// none, or writes the document's own nodes only.
enum class XmlDeclaration
{
    AddedWhenMissing,
    AsInDocument,
};

// The document as the UTF-8 bytes of its file: pugixml's default formatting, each level
// indented by the given text.
QByteArray XmlDocumentBytes(const pugi::xml_document& document, const char* indent,
                            XmlDeclaration declaration = XmlDeclaration::AddedWhenMissing);
