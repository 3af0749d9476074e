#pragma once

#include "app/settings/PasswordStore.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QFileInfo;

// The program's main settings, held in memory and persisted as one fixed-length binary record
// in <data>/SYS/Pref.vtp. LoadPref reads it once at start-up; every writer changes properties
// and then calls SavePref, which rewrites the whole record from memory.
//
// Texts are stored in Windows-1252 when it holds every character, else in UTF-8 after a byte-order
// mark (AnsiCodec::toFileBytes), so paths and names in any script come back whole; the
// start page's address keeps its percent-encoded form.
//
// Flags hold -1 for true and 0 for false, except StatusBar and SoundNotify, which hold 1 or 0
// (or 2 for a grey check box). Until LoadPref runs every integer is 0 and every text empty.
//
// The mail passwords (Pwd1..Pwd4) are plain in memory. On disk they live in the desktop
// keyring when one answers, their record fields then blank; else the fields keep them
// scrambled (PasswordStore decides, account by account).
class Prefer
{
public:
    static constexpr int kRecordLength = 17659;

    // The mail passwords go to the desktop keyring.
    Prefer();
    // The mail passwords go to the given keyring (tests use one in memory, or none).
    explicit Prefer(std::unique_ptr<PasswordStoreBackend> keyring);

    // True only in the run whose LoadPref replaced a missing or invalid record by defaults.
    bool FirstStart() const { return m_firstStart; }

    // Reads and validates the record; a missing one is replaced by defaults and written at
    // once. A record shorter than the whole, as earlier versions wrote it, reads its missing
    // bytes as zero. A damaged one (invalid, too short to reach BiblioFile, a folder in its
    // place) is kept aside (AppInit::KeepDamagedFile) before the defaults are written. What the
    // user is told of a file left as it is for the run (DamageNotice) is logged once as
    // "LoadPref()", in the same words, and no save of the run logs it again. For a file that cannot be read
    // the defaults stay in memory and the file is left alone for the rest of the run, as is a damaged one
    // that could not be moved, a link to a damaged record and a link whose file is out of reach (its folder
    // away, as on a drive not mounted). A link is never moved or removed.
    void LoadPref();
    // What the last LoadPref must tell the user about the file (damaged and kept aside, or not
    // readable); empty when it read well or was missing. The start-up shows it once.
    QString DamageNotice() const { return m_damageNotice; }
    // How many stored passwords the last LoadPref could not turn back (an older record
    // format); they read empty. The start-up tells the user.
    int UnreadablePasswords() const { return m_unreadablePasswords; }

    // Writes the whole record at once (AtomicSave); failures are logged as "SavePref()".
    void SavePref();

    qint16 StartBrowser() const { return m_startBrowser; }
    void setStartBrowser(qint16 value) { m_startBrowser = value; }
    qint16 HistoryRows() const { return m_historyRows; }
    void setHistoryRows(qint16 value) { m_historyRows = value; }
    // The window size in twips. The record holds 16 bits, so a wider screen is stored as the
    // largest size the field can take rather than wrapping to a negative size.
    qint16 MdiWidth() const { return m_mdiWidth; }
    void setMdiWidth(int twips) { m_mdiWidth = toField(twips); }
    qint16 MdiHeight() const { return m_mdiHeight; }
    void setMdiHeight(int twips) { m_mdiHeight = toField(twips); }
    qint16 MdiState() const { return m_mdiState; }
    void setMdiState(qint16 value) { m_mdiState = value; }
    qint16 StatusBar() const { return m_statusBar; }
    void setStatusBar(qint16 value) { m_statusBar = value; }
    QString HomeUrl() const { return m_homeUrl; }
    void setHomeUrl(const QString& value) { m_homeUrl = value; }
    QString SearchEngine() const { return m_searchEngine; }
    void setSearchEngine(const QString& value) { m_searchEngine = value; }
    QString MailClient() const { return m_mailClient; }
    void setMailClient(const QString& value) { m_mailClient = value; }
    qint16 Toolbar() const { return m_toolbar; }
    void setToolbar(qint16 value) { m_toolbar = value; }
    qint16 Adresszeile() const { return m_adresszeile; }
    void setAdresszeile(qint16 value) { m_adresszeile = value; }
    qint16 TabStrip() const { return m_tabStrip; }
    void setTabStrip(qint16 value) { m_tabStrip = value; }
    qint16 LoadOption() const { return m_loadOption; }
    void setLoadOption(qint16 value) { m_loadOption = value; }
    // Group, GroupFile and Layout come back with their pad blanks; readers trim them.
    QString Group() const { return m_group; }
    void setGroup(const QString& value) { m_group = value; }
    QString GroupFile() const { return m_groupFile; }
    void setGroupFile(const QString& value) { m_groupFile = value; }
    QString Layout() const { return m_layout; }
    void setLayout(const QString& value) { m_layout = value; }
    QString MailSrv1() const { return m_mailSrv1; }
    void setMailSrv1(const QString& value) { m_mailSrv1 = value; }
    QString User1() const { return m_user1; }
    void setUser1(const QString& value) { m_user1 = value; }
    QString Pwd1() const { return m_pwd1; }
    void setPwd1(const QString& value) { m_pwd1 = value; }
    qint16 EnableMailCheck1() const { return m_enableMailCheck1; }
    void setEnableMailCheck1(qint16 value) { m_enableMailCheck1 = value; }
    QString MailSrv2() const { return m_mailSrv2; }
    void setMailSrv2(const QString& value) { m_mailSrv2 = value; }
    QString User2() const { return m_user2; }
    void setUser2(const QString& value) { m_user2 = value; }
    QString Pwd2() const { return m_pwd2; }
    void setPwd2(const QString& value) { m_pwd2 = value; }
    qint16 EnableMailCheck2() const { return m_enableMailCheck2; }
    void setEnableMailCheck2(qint16 value) { m_enableMailCheck2 = value; }
    QString MailSrv3() const { return m_mailSrv3; }
    void setMailSrv3(const QString& value) { m_mailSrv3 = value; }
    QString User3() const { return m_user3; }
    void setUser3(const QString& value) { m_user3 = value; }
    QString Pwd3() const { return m_pwd3; }
    void setPwd3(const QString& value) { m_pwd3 = value; }
    qint16 EnableMailCheck3() const { return m_enableMailCheck3; }
    void setEnableMailCheck3(qint16 value) { m_enableMailCheck3 = value; }
    QString MailSrv4() const { return m_mailSrv4; }
    void setMailSrv4(const QString& value) { m_mailSrv4 = value; }
    QString User4() const { return m_user4; }
    void setUser4(const QString& value) { m_user4 = value; }
    QString Pwd4() const { return m_pwd4; }
    void setPwd4(const QString& value) { m_pwd4 = value; }
    qint16 EnableMailCheck4() const { return m_enableMailCheck4; }
    void setEnableMailCheck4(qint16 value) { m_enableMailCheck4 = value; }
    // Any of the four mail accounts is to be checked.
    bool AnyMailCheckEnabled() const
    {
        return m_enableMailCheck1 != 0 || m_enableMailCheck2 != 0 || m_enableMailCheck3 != 0 ||
               m_enableMailCheck4 != 0;
    }
    qint16 CheckIntervall() const { return m_checkIntervall; }
    void setCheckIntervall(qint16 value) { m_checkIntervall = value; }
    qint16 VisualStyle() const { return m_visualStyle; }
    void setVisualStyle(qint16 value) { m_visualStyle = value; }
    qint16 SoundNotify() const { return m_soundNotify; }
    void setSoundNotify(qint16 value) { m_soundNotify = value; }
    qint16 TabAlign() const { return m_tabAlign; }
    void setTabAlign(qint16 value) { m_tabAlign = value; }
    qint16 AllowOpenWin() const { return m_allowOpenWin; }
    void setAllowOpenWin(qint16 value) { m_allowOpenWin = value; }
    qint16 AllowResizeWin() const { return m_allowResizeWin; }
    void setAllowResizeWin(qint16 value) { m_allowResizeWin = value; }
    qint16 AllowWinInBack() const { return m_allowWinInBack; }
    void setAllowWinInBack(qint16 value) { m_allowWinInBack = value; }
    qint16 AllowWinRef() const { return m_allowWinRef; }
    void setAllowWinRef(qint16 value) { m_allowWinRef = value; }
    QString SearchEngineFile() const { return m_searchEngineFile; }
    void setSearchEngineFile(const QString& value) { m_searchEngineFile = value; }
    QString HomeTitle() const { return m_homeTitle; }
    void setHomeTitle(const QString& value) { m_homeTitle = value; }
    // The home page is a news feed: its title begins with the marker "<FEED />" and holds more.
    bool HomeIsFeed() const
    {
        return m_homeTitle.startsWith(QLatin1String("<FEED />")) && m_homeTitle.size() > 8;
    }
    qint16 IEPopupBlocker() const { return m_iePopupBlocker; }
    void setIEPopupBlocker(qint16 value) { m_iePopupBlocker = value; }
    QString BiblioFile() const { return m_biblioFile; }
    void setBiblioFile(const QString& value) { m_biblioFile = value; }
    qint16 OpenInNewWin() const { return m_openInNewWin; }
    void setOpenInNewWin(qint16 value) { m_openInNewWin = value; }

private:
    struct Field;
    static const std::vector<Field>& layout();

    static QString filePath();
    static qint16 toField(int twips);
    static std::optional<QByteArray> ScramblePwd(const QByteArray& plain);
    static std::optional<QByteArray> UnscramblePwd(const QByteArray& stored);

    void setDefaults();
    void applyRecord(const QByteArray& record);
    QByteArray buildRecord(); // raises AppError when a password cannot be stored
    void replaceByDefaults();
    // LoadPref without its log line.
    void loadRecord();
    // A link at the path whose file is out of reach (AppInit::LinkOutOfReach): defaults in
    // memory, the link left alone for the run and the user told. False for anything else.
    bool leaveLinkOutOfReach();
    void keepDamagedFile();
    // Whether account 1..4 names a mail server or a user name.
    bool mailAccountSet(int account) const;

    bool m_firstStart = false;
    bool m_fileUnreadable = false; // the user's file could not be read: never write over it
    int m_unreadablePasswords = 0;
    QString m_damageNotice;
    PasswordStore m_passwords;
    QByteArray m_reserved = QByteArray(8, '\0');

    qint16 m_startBrowser = 0;
    qint16 m_historyRows = 0;
    qint16 m_mdiWidth = 0;
    qint16 m_mdiHeight = 0;
    qint16 m_mdiState = 0;
    qint16 m_statusBar = 0;
    QString m_homeUrl;
    QString m_searchEngine;
    QString m_mailClient;
    qint16 m_toolbar = 0;
    qint16 m_adresszeile = 0;
    qint16 m_tabStrip = 0;
    qint16 m_loadOption = 0;
    QString m_group;
    QString m_groupFile;
    QString m_layout;
    QString m_mailSrv1;
    QString m_user1;
    QString m_pwd1;
    qint16 m_enableMailCheck1 = 0;
    QString m_mailSrv2;
    QString m_user2;
    QString m_pwd2;
    qint16 m_enableMailCheck2 = 0;
    QString m_mailSrv3;
    QString m_user3;
    QString m_pwd3;
    qint16 m_enableMailCheck3 = 0;
    QString m_mailSrv4;
    QString m_user4;
    QString m_pwd4;
    qint16 m_enableMailCheck4 = 0;
    qint16 m_checkIntervall = 0;
    qint16 m_visualStyle = 0;
    qint16 m_soundNotify = 0;
    qint16 m_tabAlign = 0;
    qint16 m_allowOpenWin = 0;
    qint16 m_allowResizeWin = 0;
    qint16 m_allowWinInBack = 0;
    qint16 m_allowWinRef = 0;
    QString m_searchEngineFile;
    QString m_homeTitle;
    qint16 m_iePopupBlocker = 0;
    QString m_biblioFile;
    qint16 m_openInNewWin = 0;
};
