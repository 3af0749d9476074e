#pragma once

#include <QString>
#include <memory>
#include <vector>

class Prefer;

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// The program's extended settings: 31 keys persisted as <data>/SYS/PrefExt.xml, one element
// per key under the root element "prefext". The document read at start-up stays in memory and
// every save writes into it, so elements this store does not know survive.
//
// Flags hold -1 for true and 0 for false.
class PreferExt
{
public:
    // The store reads Prefer::FirstStart when it creates a new file.
    explicit PreferExt(const Prefer& prefer);
    ~PreferExt();
    PreferExt(const PreferExt&) = delete;
    PreferExt& operator=(const PreferExt&) = delete;

    // Reads the file, or creates it with defaults when it is missing. False after a failure,
    // whose defaults have already been saved: a file that did not load (not well-formed, a value
    // no key takes, a folder in its place) is first kept aside (AppInit::KeepDamagedFile); one
    // that cannot be read, or could not be moved, is never written over in this run, nor is a
    // link to a damaged file or a link whose file is out of reach (AppInit::LinkOutOfReach).
    bool LoadPrefExt();
    // What the last LoadPrefExt must tell the user about the file; empty when it loaded or was
    // missing. The start-up shows it once.
    QString DamageNotice() const { return m_damageNotice; }

    // Writes every key into the document, mirrors DisableScriptDebugger into the registry and
    // saves the file. A failed save is logged as "SavePrefExt()"; the values stay in memory
    // and the next save writes them.
    void SavePrefExt();

    // Sets the script debugger switch of the browser engine's registry key
    // HKCU\Software\Microsoft\Internet Explorer\Main from DisableScriptDebugger, when that key
    // exists and the value differs.
    void CheckRegistry();

    QString QuickUrlFolder() const { return m_quickUrlFolder; }
    void setQuickUrlFolder(const QString& value) { m_quickUrlFolder = value; }
    qint16 ToolBookmVisible() const { return m_toolBookmVisible; }
    void setToolBookmVisible(qint16 value) { m_toolBookmVisible = value; }
    qint16 ToolLayoutVisible() const { return m_toolLayoutVisible; }
    void setToolLayoutVisible(qint16 value) { m_toolLayoutVisible = value; }
    qint16 ToolHistoryVisible() const { return m_toolHistoryVisible; }
    void setToolHistoryVisible(qint16 value) { m_toolHistoryVisible = value; }
    qint16 ToolSearchVisible() const { return m_toolSearchVisible; }
    void setToolSearchVisible(qint16 value) { m_toolSearchVisible = value; }
    qint16 ToolSearchRowVisible() const { return m_toolSearchRowVisible; }
    void setToolSearchRowVisible(qint16 value) { m_toolSearchRowVisible = value; }
    qint16 ToolBiblioVisible() const { return m_toolBiblioVisible; }
    void setToolBiblioVisible(qint16 value) { m_toolBiblioVisible = value; }
    qint16 ToolMailVisible() const { return m_toolMailVisible; }
    void setToolMailVisible(qint16 value) { m_toolMailVisible = value; }
    qint16 ToolMediaLibVisible() const { return m_toolMediaLibVisible; }
    void setToolMediaLibVisible(qint16 value) { m_toolMediaLibVisible = value; }
    // Docking side of the tool panel: 0 left, 1 right, 2 top, 3 bottom.
    qint16 ToolDockingPos() const { return m_toolDockingPos; }
    void setToolDockingPos(qint16 value) { m_toolDockingPos = value; }
    qint16 DisableScriptDebugger() const { return m_disableScriptDebugger; }
    void setDisableScriptDebugger(qint16 value) { m_disableScriptDebugger = value; }
    qint16 DisableScriptErrorMsg() const { return m_disableScriptErrorMsg; }
    void setDisableScriptErrorMsg(qint16 value) { m_disableScriptErrorMsg = value; }
    qint16 ActivePagePrev() const { return m_activePagePrev; }
    void setActivePagePrev(qint16 value) { m_activePagePrev = value; }
    qint16 ActivePageNext() const { return m_activePageNext; }
    void setActivePageNext(qint16 value) { m_activePageNext = value; }
    qint16 ActivePageStop() const { return m_activePageStop; }
    void setActivePageStop(qint16 value) { m_activePageStop = value; }
    qint16 ActivePageRefresh() const { return m_activePageRefresh; }
    void setActivePageRefresh(qint16 value) { m_activePageRefresh = value; }
    qint16 ActivePageHome() const { return m_activePageHome; }
    void setActivePageHome(qint16 value) { m_activePageHome = value; }
    qint16 ActivePageNew() const { return m_activePageNew; }
    void setActivePageNew(qint16 value) { m_activePageNew = value; }
    qint16 TabIconVisible() const { return m_tabIconVisible; }
    void setTabIconVisible(qint16 value) { m_tabIconVisible = value; }
    qint16 TabNewPosLeft() const { return m_tabNewPosLeft; }
    void setTabNewPosLeft(qint16 value) { m_tabNewPosLeft = value; }
    qint16 AlwaysShowClue() const { return m_alwaysShowClue; }
    void setAlwaysShowClue(qint16 value) { m_alwaysShowClue = value; }
    // Numbers of the selected search engines, separated by commas.
    QString SearchEngineIdx() const { return m_searchEngineIdx; }
    void setSearchEngineIdx(const QString& value) { m_searchEngineIdx = value; }
    qint16 ActiveRSSTitleImage() const { return m_activeRSSTitleImage; }
    void setActiveRSSTitleImage(qint16 value) { m_activeRSSTitleImage = value; }
    qint16 ActiveRSSImages() const { return m_activeRSSImages; }
    void setActiveRSSImages(qint16 value) { m_activeRSSImages = value; }
    qint16 ActiveRSSLinks() const { return m_activeRSSLinks; }
    void setActiveRSSLinks(qint16 value) { m_activeRSSLinks = value; }
    qint16 ActiveRSSActiveX() const { return m_activeRSSActiveX; }
    void setActiveRSSActiveX(qint16 value) { m_activeRSSActiveX = value; }
    qint16 PageNavigationVisible() const { return m_pageNavigationVisible; }
    void setPageNavigationVisible(qint16 value) { m_pageNavigationVisible = value; }
    // Link-tour step in seconds.
    qint32 VisitIntervall() const { return m_visitIntervall; }
    void setVisitIntervall(qint32 value) { m_visitIntervall = value; }
    qint16 FadedIcons() const { return m_fadedIcons; }
    void setFadedIcons(qint16 value) { m_fadedIcons = value; }
    // Running mark: true from start-up until a clean exit.
    qint16 SessionReload() const { return m_sessionReload; }
    void setSessionReload(qint16 value) { m_sessionReload = value; }
    qint16 LastSessionReload() const { return m_lastSessionReload; }
    void setLastSessionReload(qint16 value) { m_lastSessionReload = value; }

private:
    struct Key;
    static const std::vector<Key>& keys();

    static QString ReadKey(const pugi::xml_node& root, const char* name, const QString& defaultText);
    static void WriteKey(pugi::xml_node root, const char* name, const QString& text);
    void SaveDocument() const;

    // LoadPrefExt's reading, or the new file's making: false (with the failure beyond what the
    // notice says, if any) when the file did not load.
    bool loadOrCreate(QString& failure);
    // False when the file is no file, cannot be read or does not parse (failure says why).
    bool loadDocument(QString& failure);
    pugi::xml_node createRoot();
    void assign(const Key& key, const QString& text); // raises AppError for a text the key cannot take
    QString textOf(const Key& key) const;
    void readKeys();
    void setDefaults();

    const Prefer& m_prefer;
    QString m_path;
    std::unique_ptr<pugi::xml_document> m_document;
    bool m_fileUnreadable = false; // the user's file could not be read: never write over it
    QString m_damageNotice;

    QString m_quickUrlFolder;
    qint16 m_toolBookmVisible = 0;
    qint16 m_toolLayoutVisible = 0;
    qint16 m_toolHistoryVisible = 0;
    qint16 m_toolSearchVisible = 0;
    qint16 m_toolSearchRowVisible = 0;
    qint16 m_toolBiblioVisible = 0;
    qint16 m_toolMailVisible = 0;
    qint16 m_toolMediaLibVisible = 0;
    qint16 m_toolDockingPos = 0;
    qint16 m_disableScriptDebugger = 0;
    qint16 m_disableScriptErrorMsg = 0;
    qint16 m_activePagePrev = 0;
    qint16 m_activePageNext = 0;
    qint16 m_activePageStop = 0;
    qint16 m_activePageRefresh = 0;
    qint16 m_activePageHome = 0;
    qint16 m_activePageNew = 0;
    qint16 m_tabIconVisible = 0;
    qint16 m_tabNewPosLeft = 0;
    qint16 m_alwaysShowClue = 0;
    QString m_searchEngineIdx;
    qint16 m_activeRSSTitleImage = 0;
    qint16 m_activeRSSImages = 0;
    qint16 m_activeRSSLinks = 0;
    qint16 m_activeRSSActiveX = 0;
    qint16 m_pageNavigationVisible = 0;
    qint32 m_visitIntervall = 0;
    qint16 m_fadedIcons = 0;
    qint16 m_sessionReload = 0;
    qint16 m_lastSessionReload = 0;
};
