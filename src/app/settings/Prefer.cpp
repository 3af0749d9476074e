#include "app/settings/Prefer.h"

#include "app/AppError.h"
#include "app/AppState.h"
#include "app/ErrorLog.h"
#include "app/Probes.h"
#include "app/ProgramFiles.h"
#include "app/ShellHelpers.h"
#include "app/UiText.h"
#include "app/settings/PasswordStoreBackend.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicSave.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <array>
#include <limits>
#include <utility>

// One field of the record: where it lies, how wide it is and which member carries it.
struct Prefer::Field
{
    enum Kind
    {
        Integer,
        Text,       // trimmed of its pad blanks when read
        Address,    // as Text, written in the ASCII form that keeps every character
        PaddedText, // read as stored, pad blanks included
        Password,   // trimmed, then turned back from its scrambled form
    };

    int offset;
    int width;
    Kind kind;
    qint16 Prefer::*integer = nullptr;
    QString Prefer::*text = nullptr;
    int account = 0; // Password: the mail account, 1 to 4
};

namespace {

constexpr int kMarkerOffset = 0;
constexpr qint16 kRecordMarker = -1;
constexpr int kReservedOffset = 2;
constexpr int kReservedLength = 8;

// The fields whose first byte must not be zero in a valid record.
constexpr int kMailClientOffset = 4188;
constexpr int kSearchEngineFileOffset = 13469;
constexpr int kBiblioFileOffset = 15574;

// What the user is told when the record on disk is left alone for the run.
const QString kRecordDefaultsNotSaved =
    QStringLiteral("The settings start from their defaults and are not saved in this session.");

// The scramble maps the password's code-page bytes 0x20..0x7E and 0x80..0xFF onto the bytes
// 0x21..0xFF (both sets have 223 members), shifted by a key that depends on the position.
// The stored form never holds a blank, so trimming the field cannot eat any of it, and it has
// exactly as many bytes as the password.
constexpr int kScrambleAlphabet = 223;

int plainIndex(unsigned char byte)
{
    if (byte >= 0x20 && byte <= 0x7E)
        return byte - 0x20;
    if (byte >= 0x80)
        return byte - 0x80 + 0x5F;
    return -1;
}

unsigned char plainByte(int index)
{
    return static_cast<unsigned char>(index < 0x5F ? index + 0x20 : index - 0x5F + 0x80);
}

int storedIndex(unsigned char byte)
{
    return byte >= 0x21 ? byte - 0x21 : -1;
}

unsigned char storedByte(int index)
{
    return static_cast<unsigned char>(index + 0x21);
}

int positionKey(qsizetype position)
{
    return static_cast<int>((position * 47 + 101) % kScrambleAlphabet);
}

// Bytes the file did not hold read as zero; neither zeros nor blanks belong to a value.
QString trimPad(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto isPad = [](QChar c) { return c == u' ' || c == u'\0'; };
    while (begin < end && isPad(text[begin]))
        ++begin;
    while (end > begin && isPad(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

qint16 readInt(const QByteArray& record, int offset)
{
    return qFromLittleEndian<qint16>(record.constData() + offset);
}

void writeInt(QByteArray& record, int offset, qint16 value)
{
    qToLittleEndian<qint16>(value, record.data() + offset);
}

void writeBytes(QByteArray& record, int offset, int width, const QByteArray& bytes)
{
    std::copy(bytes.cbegin(), bytes.cend(), record.begin() + offset);
    std::fill(record.begin() + offset + bytes.size(), record.begin() + offset + width, ' ');
}

// The themes of the newer systems look best with style 3, the older ones with style 6.
qint16 defaultVisualStyle()
{
    return AppInit::IsWinVistaOrLater() ? 3 : 6;
}

} // namespace

Prefer::Prefer() = default;

Prefer::Prefer(std::unique_ptr<PasswordStoreBackend> keyring) : m_passwords(std::move(keyring)) {}

const std::vector<Prefer::Field>& Prefer::layout()
{
    using F = Field;
    static const std::vector<Field> fields = {
        {10, 2, F::Integer, &Prefer::m_startBrowser},
        {12, 2, F::Integer, &Prefer::m_historyRows},
        {14, 2, F::Integer, &Prefer::m_mdiWidth},
        {16, 2, F::Integer, &Prefer::m_mdiHeight},
        {18, 2, F::Integer, &Prefer::m_mdiState},
        {20, 2, F::Integer, &Prefer::m_statusBar},
        {22, 2083, F::Address, nullptr, &Prefer::m_homeUrl},
        {2105, 2083, F::Text, nullptr, &Prefer::m_searchEngine},
        {kMailClientOffset, 2083, F::Text, nullptr, &Prefer::m_mailClient},
        {6271, 2, F::Integer, &Prefer::m_toolbar},
        {6273, 2, F::Integer, &Prefer::m_adresszeile},
        {6275, 2, F::Integer, &Prefer::m_tabStrip},
        {6277, 2, F::Integer, &Prefer::m_loadOption},
        {6279, 200, F::PaddedText, nullptr, &Prefer::m_group},
        {6479, 2083, F::PaddedText, nullptr, &Prefer::m_groupFile},
        {8562, 2083, F::PaddedText, nullptr, &Prefer::m_layout},
        {10645, 250, F::Text, nullptr, &Prefer::m_mailSrv1},
        {10895, 250, F::Text, nullptr, &Prefer::m_user1},
        {11145, 200, F::Password, nullptr, &Prefer::m_pwd1, 1},
        {11345, 2, F::Integer, &Prefer::m_enableMailCheck1},
        {11347, 250, F::Text, nullptr, &Prefer::m_mailSrv2},
        {11597, 250, F::Text, nullptr, &Prefer::m_user2},
        {11847, 200, F::Password, nullptr, &Prefer::m_pwd2, 2},
        {12047, 2, F::Integer, &Prefer::m_enableMailCheck2},
        {12049, 250, F::Text, nullptr, &Prefer::m_mailSrv3},
        {12299, 250, F::Text, nullptr, &Prefer::m_user3},
        {12549, 200, F::Password, nullptr, &Prefer::m_pwd3, 3},
        {12749, 2, F::Integer, &Prefer::m_enableMailCheck3},
        {12751, 250, F::Text, nullptr, &Prefer::m_mailSrv4},
        {13001, 250, F::Text, nullptr, &Prefer::m_user4},
        {13251, 200, F::Password, nullptr, &Prefer::m_pwd4, 4},
        {13451, 2, F::Integer, &Prefer::m_enableMailCheck4},
        {13453, 2, F::Integer, &Prefer::m_checkIntervall},
        {13455, 2, F::Integer, &Prefer::m_visualStyle},
        {13457, 2, F::Integer, &Prefer::m_soundNotify},
        {13459, 2, F::Integer, &Prefer::m_tabAlign},
        {13461, 2, F::Integer, &Prefer::m_allowOpenWin},
        {13463, 2, F::Integer, &Prefer::m_allowResizeWin},
        {13465, 2, F::Integer, &Prefer::m_allowWinInBack},
        {13467, 2, F::Integer, &Prefer::m_allowWinRef},
        {kSearchEngineFileOffset, 2083, F::Text, nullptr, &Prefer::m_searchEngineFile},
        {15552, 20, F::Text, nullptr, &Prefer::m_homeTitle},
        {15572, 2, F::Integer, &Prefer::m_iePopupBlocker},
        {kBiblioFileOffset, 2083, F::Text, nullptr, &Prefer::m_biblioFile},
        {17657, 2, F::Integer, &Prefer::m_openInNewWin},
    };
    return fields;
}

QString Prefer::filePath()
{
    return AppInit::State().sSysFolder + "/Pref.vtp";
}

qint16 Prefer::toField(int twips)
{
    constexpr int kLowest = std::numeric_limits<qint16>::min();
    constexpr int kHighest = std::numeric_limits<qint16>::max();
    return static_cast<qint16>(qBound(kLowest, twips, kHighest));
}

std::optional<QByteArray> Prefer::ScramblePwd(const QByteArray& plain)
{
    QByteArray stored(plain.size(), '\0');
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const int index = plainIndex(static_cast<unsigned char>(plain[i]));
        if (index < 0)
            return std::nullopt;
        stored[i] = static_cast<char>(storedByte((index + positionKey(i)) % kScrambleAlphabet));
    }
    return stored;
}

std::optional<QByteArray> Prefer::UnscramblePwd(const QByteArray& stored)
{
    QByteArray plain(stored.size(), '\0');
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const int index = storedIndex(static_cast<unsigned char>(stored[i]));
        if (index < 0)
            return std::nullopt;
        plain[i] =
            static_cast<char>(plainByte((index - positionKey(i) + kScrambleAlphabet) % kScrambleAlphabet));
    }
    return plain;
}

void Prefer::setDefaults()
{
    m_startBrowser = kFalse;
    m_historyRows = 0;
    m_mdiWidth = 10485;
    m_mdiHeight = 7470;
    // The main window comes back in the state stored here, and a start with no record opens it
    // maximised: the record written then says so, or a first session that never reaches its
    // orderly end would bring the window back at the restore size for good.
    m_mdiState = 2;
    m_statusBar = 1;
    m_homeUrl = AppInit::UIText(104);
    m_searchEngine = AppInit::UIText(100);
    m_mailClient.clear();
    m_toolbar = kTrue;
    m_adresszeile = kTrue;
    m_tabStrip = kTrue;
    m_loadOption = 1;
    m_group.clear();
    m_groupFile.clear();
    m_layout.clear();
    for (QString* text : {&m_mailSrv1, &m_user1, &m_pwd1, &m_mailSrv2, &m_user2, &m_pwd2, &m_mailSrv3,
                          &m_user3, &m_pwd3, &m_mailSrv4, &m_user4, &m_pwd4})
        text->clear();
    for (qint16* flag : {&m_enableMailCheck1, &m_enableMailCheck2, &m_enableMailCheck3, &m_enableMailCheck4})
        *flag = kFalse;
    m_checkIntervall = 5;
    m_visualStyle = defaultVisualStyle();
    m_soundNotify = 0;
    m_tabAlign = 1;
    m_allowOpenWin = kTrue;
    m_allowResizeWin = kFalse;
    m_allowWinInBack = kFalse;
    m_allowWinRef = kTrue;
    m_searchEngineFile = AppInit::ProgramFiles::DefaultSearchEngineFile();
    m_homeTitle.clear();
    m_iePopupBlocker = kTrue;
    m_biblioFile = AppInit::UIText(108);
    m_openInNewWin = kFalse;
}

void Prefer::applyRecord(const QByteArray& record)
{
    m_reserved = record.mid(kReservedOffset, kReservedLength);
    for (const Field& field : layout()) {
        if (field.kind == Field::Integer) {
            this->*field.integer = readInt(record, field.offset);
            continue;
        }
        const QByteArray bytes = record.mid(field.offset, field.width);
        QString& value = this->*field.text;
        if (field.kind == Field::PaddedText) {
            // As stored, pad blanks included, also when the text is in UTF-8 and so shorter.
            value = AnsiCodec::fromFileBytes(bytes).leftJustified(field.width, u' ');
        } else if (field.kind == Field::Text || field.kind == Field::Address) {
            value = trimPad(AnsiCodec::fromFileBytes(bytes));
        } else {
            // The scrambled form never holds a blank, so the trimmed bytes are all of it.
            const auto plain = UnscramblePwd(AnsiCodec::fromUnicode(trimPad(AnsiCodec::toUnicode(bytes))));
            if (!plain)
                ++m_unreadablePasswords;
            // A blank field: the password is in the keyring, if anywhere. The layout reads each
            // account's server and user name before its password.
            value = m_passwords.load(field.account, plain ? AnsiCodec::fromFileBytes(*plain) : QString(),
                                     mailAccountSet(field.account));
        }
    }
    if (m_biblioFile.isEmpty())
        m_biblioFile = AppInit::UIText(108);
}

bool Prefer::mailAccountSet(int account) const
{
    const std::array<std::pair<const QString*, const QString*>, PasswordStore::kAccounts> accounts = {{
        {&m_mailSrv1, &m_user1},
        {&m_mailSrv2, &m_user2},
        {&m_mailSrv3, &m_user3},
        {&m_mailSrv4, &m_user4},
    }};
    const auto& [server, user] = accounts.at(static_cast<size_t>(account - 1));
    return !server->isEmpty() || !user->isEmpty();
}

QByteArray Prefer::buildRecord()
{
    QByteArray record(kRecordLength, '\0');
    writeInt(record, kMarkerOffset, kRecordMarker);
    std::copy(m_reserved.cbegin(), m_reserved.cend(), record.begin() + kReservedOffset);
    for (const Field& field : layout()) {
        if (field.kind == Field::Integer) {
            writeInt(record, field.offset, this->*field.integer);
            continue;
        }
        const QString& value = this->*field.text;
        QByteArray bytes;
        if (field.kind == Field::Password) {
            // Only the first characters the field holds are stored, in the keyring as in the
            // field; scrambling more would refuse a password for a character never written.
            const QString kept = m_passwords.save(field.account, value.left(field.width));
            const auto scrambled = ScramblePwd(AnsiCodec::toFileBytes(kept, field.width));
            if (!scrambled)
                throw AppError("A mail password holds a character that cannot be stored",
                               ErrorNumber::InvalidProcedureCall);
            bytes = *scrambled;
        } else if (field.kind == Field::Address) {
            bytes = AnsiCodec::toFileBytes(AnsiCodec::addressText(value), field.width);
        } else {
            bytes = AnsiCodec::toFileBytes(value, field.width);
        }
        writeBytes(record, field.offset, field.width, bytes);
    }
    return record;
}

void Prefer::replaceByDefaults()
{
    // The save replaces whatever stands at the path; a link stays a link to the new record.
    m_firstStart = true;
    m_reserved = QByteArray(kReservedLength, '\0');
    setDefaults();
    SavePref();
}

void Prefer::keepDamagedFile()
{
    const QString path = filePath();
    const QString keptAs = AppInit::KeepDamagedFile(path);
    const QString consequence = keptAs.isEmpty() ? kRecordDefaultsNotSaved
                                                 : QStringLiteral("The settings start from their defaults.");
    m_damageNotice = AppInit::DamagedFileText(path, keptAs) + ' ' + consequence;
    // What could not be moved aside is never written over.
    m_fileUnreadable = keptAs.isEmpty();
}

bool Prefer::leaveLinkOutOfReach()
{
    const std::optional<AppInit::UnreachableLink> link = AppInit::LinkOutOfReach(filePath());
    if (!link)
        return false;
    const QString reason = link->Text();
    m_fileUnreadable = true;
    m_damageNotice = reason + ' ' + kRecordDefaultsNotSaved;
    setDefaults();
    return true;
}

void Prefer::LoadPref()
{
    m_firstStart = false;
    m_unreadablePasswords = 0;
    m_damageNotice.clear();
    loadRecord();
    // What stands at the file's place, kept aside or left as it is, is logged once, in the words
    // the user is told; no save of the run adds to it.
    if (!m_damageNotice.isEmpty())
        AppInit::LogError(m_damageNotice, ErrorNumber::PathFileAccess, "LoadPref()");
}

void Prefer::loadRecord()
{
    const QString path = filePath();
    if (leaveLinkOutOfReach())
        return;
    // Only a file is read: a folder, a pipe or a device in its place is a damaged record.
    const RegularFile::Contents file = RegularFile::Read(path);
    if (!file.read() && !file.missing() && !file.notAFile()) {
        // The file may hold the user's settings: work with defaults, but leave it alone.
        m_fileUnreadable = true;
        m_damageNotice = AppInit::UnreadableFileText(path, file.why()) + ' ' + kRecordDefaultsNotSaved;
        setDefaults();
        return;
    }
    QByteArray record = file.bytes.left(kRecordLength);
    // A shorter record (an earlier version's) reads its missing bytes as zero; the checks below
    // find one too short to reach BiblioFile.
    record.append(kRecordLength - record.size(), '\0');

    const bool valid = readInt(record, kMarkerOffset) == kRecordMarker && record[kMailClientOffset] != '\0' &&
                       record[kSearchEngineFileOffset] != '\0' && record[kBiblioFileOffset] != '\0';
    if (valid && file.read()) {
        applyRecord(record);
        m_searchEngineFile = AppInit::ProgramFiles::SearchEngineFileOf(m_searchEngineFile);
        return;
    }
    // A missing file is the first start; any other is the user's settings, damaged.
    if (!file.missing())
        keepDamagedFile();
    if (m_fileUnreadable) {
        setDefaults();
        return;
    }
    replaceByDefaults();
}

void Prefer::SavePref()
{
    AppInit::RunLogged(QStringLiteral("SavePref()"), [&] {
        // The load told and logged what stands there and that this run saves nothing.
        if (m_fileUnreadable)
            return;
        QByteArray content = buildRecord();
        const QString path = filePath();
        // Whatever a longer file holds beyond the record is not ours to drop.
        content += RegularFile::Read(path).bytes.mid(kRecordLength);
        AtomicSave file(path);
        if (!file.open())
            throw AppError(file.errorString(), ErrorNumber::PathFileAccess);
        // The record holds the mail passwords: only the owner may read it.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!file.write(content) || !file.commit())
            throw AppError(file.errorString(), ErrorNumber::PathFileAccess);
    });
}
