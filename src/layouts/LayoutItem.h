#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One window of an archived layout.
struct FensterInfo
{
    // The window's caption; a feed window's begins with "<FEED />".
    QString Titel;
    // The window's number in its layout, from 1.
    qint16 Nr = 0;
    // 0 normal, 1 minimised, 2 maximised.
    qint16 WindowState = 0;
    bool AdressbarVisible = false;
    bool ToolbarVisible = false;
    // Geometry in twips.
    float Hoehe = 0;
    float Breite = 0;
    QString URL;
    float y = 0;
    float x = 0;
};

// One archived layout: its name, description and number, and its windows, which lie in the
// window file WL<Sequenz>.vtw of the archive's folder.
class LayoutItem
{
public:
    // The layout's windows in the folder of the archive.
    explicit LayoutItem(QString folder);

    QString Info;
    qint32 Sequenz = 0;
    // The number of windows after the last LoadAllFensterInfos.
    qint16 ItCounter = 0;
    // The window list changed: the next LayoutBook::SaveAllLayouts writes the window file.
    bool IsEdit = false;
    QList<FensterInfo> colFensterInfo;
    QString LayoutName;
    // The last LoadAllFensterInfos found the window file damaged (cut inside a window, a record
    // no save writes, or not a file) or could not read it: the windows read may not be all, so
    // the layout is not shown and its file never written over.
    bool IsDamaged() const { return !m_damage.isEmpty(); }
    // What made it so, as a clause ("it is a folder, not a file"); empty when it is not damaged.
    const QString& Damage() const { return m_damage; }

    // The window file's name inside the archive's folder. Only a name of the form
    // "WL<digits>.vtw" is taken (blanks around it dropped); any other leaves the layout without a
    // file, so that nothing outside the folder is ever read, written or deleted through it.
    const QString& Filename() const { return m_filename; }
    void SetFilename(const QString& name);
    static QString FilenameOf(qint32 sequenz);
    static bool IsWindowFilename(const QString& name);

    // Rewrites the window file (named after Sequenz) from colFensterInfo. Empty on success,
    // else why it failed.
    QString SaveAllFensterInfos();
    // Appends the windows of the window file to colFensterInfo and counts them; a missing file
    // holds none and is made empty, unless the caller may write nothing (a read-only archive).
    // Sets Damage.
    enum class MissingFile
    {
        Make,
        Leave,
    };
    void LoadAllFensterInfos(MissingFile missing = MissingFile::Make);

    // The size of one window's record and the offsets of its fields.
    static constexpr int kRecordSize = 2615;

private:
    QString m_folder;
    QString m_filename;
    QString m_damage;
};
