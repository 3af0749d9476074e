/*
 * Serializes a pugixml document to UTF-8 in memory, through a writer that gathers the output for
 * the caller.
 */
#include "platform/XmlBytes.h"

#include <pugixml.hpp>

namespace {

class ByteArrayWriter : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override
    {
        // One save may call this several times, so each chunk is added after the earlier ones.
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray bytes;
};

} // namespace

QByteArray XmlDocumentBytes(const pugi::xml_document& document, const char* indent,
                            XmlDeclaration declaration)
{
    ByteArrayWriter writer;
    const unsigned flags = pugi::format_default |
                           (declaration == XmlDeclaration::AsInDocument ? pugi::format_no_declaration : 0u);
    document.save(writer, indent, flags, pugi::encoding_utf8);
    return writer.bytes;
}
