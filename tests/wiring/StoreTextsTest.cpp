#include "AppFixture.h"
#include "TestFiles.h"
#include "app/AppState.h"
#include "app/settings/Prefer.h"
#include "app/settings/PreferExt.h"
#include "bookmarks/ArchiveFile.h"
#include "bookmarks/CBookmarkArchiv.h"
#include "media/MediaPlaylist.h"
#include "media/MediaPlaylistWriter.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>

namespace {

class StoreTextsTest : public AppFixture
{
};

// A text written by a store and read back by it as the next run reads it.
using RoundTrip = std::function<QString(const QString& text)>;

// U+FEFF is a character inside a document; only at a file's start is it a byte-order mark. A
// reader that took it for one would drop it from every text it begins.
TEST_F(StoreTextsTest, EveryXmlStoreKeepsTheCharacterUFeffAtATextsStart)
{
    const QString feff(QChar(0xFEFF));
    const QStringList texts = {feff + QString::fromUtf8("Wörk"), feff + feff + "twice", feff,
                               "inside" + feff};
    const QString sys = AppInit::State().sSysFolder;
    const Prefer prefer;
    const QString registryKey = QStringLiteral("Software\\Vantrel\\Texts");

    const struct
    {
        const char* store;
        RoundTrip roundTrip;
    } stores[] = {
        {"a value of PrefExt.xml",
         [&](const QString& text) -> QString {
             PreferExt settings(prefer);
             settings.LoadPrefExt();
             settings.setQuickUrlFolder(text);
             settings.SavePrefExt();
             PreferExt next(prefer);
             next.LoadPrefExt();
             return next.QuickUrlFolder();
         }},
        {"a registry value and its name",
         [&](const QString& text) -> QString {
             RegistryStore registry;
             registry.createKey(RegistryStore::HKEY_CURRENT_USER, registryKey);
             registry.setValue(RegistryStore::HKEY_CURRENT_USER, registryKey, text,
                               {RegistryStore::REG_SZ, RegistryStore::encodeTerminatedText(text)});
             const RegistryStore next(registry.folder());
             const QStringList names =
                 next.valueNames(RegistryStore::HKEY_CURRENT_USER, registryKey).value_or(QStringList());
             const auto value = next.value(RegistryStore::HKEY_CURRENT_USER, registryKey, text);
             registry.deleteKey(RegistryStore::HKEY_CURRENT_USER, registryKey);
             if (names != QStringList{text} || !value)
                 return "names " + names.join(u',');
             return RegistryStore::decodeText(value->data).chopped(1);
         }},
        {"a playlist's title",
         [&](const QString& text) -> QString {
             const QString playlist = AppInit::State().sTmpFolder + "/texts.wpl";
             writeFile(playlist, MediaPlaylistWriter::WplDocument({sys + "/a.mp3"}, text));
             return MediaPlaylist::Read(playlist).title;
         }},
        {"a bookmark's title in the archive",
         [&](const QString& text) -> QString {
             pugi::xml_document archive;
             pugi::xml_node item =
                 CBookmarkArchiv::CreateXmlItem(archive, archive.append_child("vtx"), text,
                                                "http://127.0.0.1/", text, {}, {}, false, true, true);
             item.append_attribute("idinfo") = "1";
             const QString file = AppInit::State().sArchivFolder + "/bookmarks.xml";
             if (const QString failure = ArchiveFile::Write(file, archive); !failure.isEmpty())
                 return failure;
             pugi::xml_document next;
             if (const QString failure = ArchiveFile::Load(file, next, false); !failure.isEmpty())
                 return failure;
             const auto bookmark = CBookmarkArchiv::GetUrlFromXml(next.document_element().child("item"));
             return bookmark ? bookmark->Titel : QStringLiteral("no bookmark");
         }},
    };
    for (const auto& store : stores) {
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(store.store) + ": " + text.toUtf8().toHex(' ').toStdString());
            EXPECT_EQ(store.roundTrip(text), text);
        }
    }
}

} // namespace
