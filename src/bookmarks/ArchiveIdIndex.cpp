#include "bookmarks/ArchiveIdIndex.h"

#include "bookmarks/ArchiveXml.h"

void ArchiveIdIndex::Clear()
{
    m_numbers.clear();
    m_texts.clear();
    m_duplicates = false;
}

void ArchiveIdIndex::Add(const pugi::xml_node& element)
{
    const pugi::xml_attribute id = element.attribute("idinfo");
    if (!id)
        return;
    const auto number = ArchiveXml::CanonicalId(id.value());
    pugi::xml_node_struct*& slot = number ? m_numbers[*number] : m_texts[ArchiveXml::Utf8(id.value())];
    if (slot)
        m_duplicates = true;
    else
        slot = element.internal_object();
}

void ArchiveIdIndex::Forget(const pugi::xml_node& element)
{
    const pugi::xml_attribute id = element.attribute("idinfo");
    if (!id)
        return;
    if (const auto number = ArchiveXml::CanonicalId(id.value())) {
        const auto found = m_numbers.constFind(*number);
        if (found != m_numbers.cend() && found.value() == element.internal_object())
            m_numbers.erase(found);
    } else {
        const auto found = m_texts.constFind(ArchiveXml::Utf8(id.value()));
        if (found != m_texts.cend() && found.value() == element.internal_object())
            m_texts.erase(found);
    }
}

pugi::xml_node ArchiveIdIndex::Find(QStringView id) const
{
    if (const auto number = ArchiveXml::CanonicalId(id))
        return pugi::xml_node(m_numbers.value(*number, nullptr));
    return pugi::xml_node(m_texts.value(id.toString(), nullptr));
}
