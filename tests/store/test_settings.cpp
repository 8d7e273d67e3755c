// The settings file: its cipher, the enciphered INI file, TIni, the factory defaults file and the
// login word hash.
#include "platform/inifile.h"
#include "store/cryptingini.h"
#include "store/factorydefaults.h"
#include "store/loginword.h"
#include "store/settings.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The key the settings file is written with.
constexpr quint16 SettingsKey = 0x5A3C;

// The raw stored value of a key, read as plain INI text.
QString rawValue(const QString &path, const QString &section, const QString &key)
{
    // The fallback text tells a missing key from one stored with an empty value. The tests that
    // expect an empty string for PATH would otherwise pass on a file that lacks the key.
    return IniFile(path).ReadString(section, key, QStringLiteral("<absent>"));
}

// Reads the raw text through rawValue and deciphers it with the file's key. An absent key also
// ends as "<damaged>", because "<absent>" is not made of $XX groups, so a test that compares with
// a real value fails in both cases.
QString plainValue(const QString &path, const QString &section, const QString &key)
{
    return DecipherText(rawValue(path, section, key), SettingsKey).value_or(QStringLiteral("<damaged>"));
}

// Googletest builds a new fixture object for each TEST_F, so every test starts in an empty
// directory of its own, which QTemporaryDir removes afterwards. TIni objects are locals of the
// test body and are gone before the directory is.
class SettingsFile : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    QString path() const { return QDir(dir.path()).filePath(SettingsFileName()); }
};

} // namespace

// ---- Cipher ------------------------------------------------------------------------------------

// Worked by hand with multiplier 0x9E37 and addend 0x7F4A, for "180" and key 0x5A3C:
//   h = 5A3C: '1' 31 xor 5A = 6B; h = (5A3C + 6B) * 9E37 + 7F4A = 5AA7 * 9E37 + 7F4A = 0B2B (16 bits)
//   h = 0B2B: '8' 38 xor 0B = 33; h = (0B2B + 33) * 9E37 + 7F4A = F47C
//   h = F47C: '0' 30 xor F4 = C4
// so "180" is stored as $6B$00$33$00$C4$00.
TEST(SettingsCipher, KnownAnswersBothWays)
{
    struct Case
    {
        const char *plain;
        quint16 key;
        const char *stored;
    };
    // One plain byte becomes two groups, the cipher byte and $00. "180" and "1078" share the first
    // group $6B because both start with '1' under the same key; under key 0x1234 the same '1'
    // gives 31 xor 12 = 23.
    const Case cases[] = {
        {"", 0x5A3C, ""},
        {"0", 0x5A3C, "$6A$00"},
        {"180", 0x5A3C, "$6B$00$33$00$C4$00"},
        {"1078", 0x5A3C, "$6B$00$3B$00$D1$00$0F$00"},
        {"Silver", 0x5A3C, "$09$00$13$00$33$00$EC$00$9D$00$88$00"},
        {"180", 0x1234, "$23$00$19$00$19$00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EncipherText(QString::fromUtf8(c.plain), c.key), QString::fromLatin1(c.stored)) << c.plain;
        EXPECT_EQ(DecipherText(QString::fromLatin1(c.stored), c.key), QString::fromUtf8(c.plain)) << c.stored;
    }
    // The explicit length 3 keeps the zero byte, since a QByteArray built from the bare literal
    // would stop at it. BytesToHexTriples writes one group per byte; the $00 partner of each
    // cipher byte belongs to EncipherText.
    EXPECT_EQ(BytesToHexTriples(QByteArray("\x0A\xFF\x00", 3)), QStringLiteral("$0A$FF$00"));
    // Lower-case hexadecimal digits read as well.
    EXPECT_EQ(DecipherText(QStringLiteral("$6b$00$33$00$c4$00"), 0x5A3C), QStringLiteral("180"));
}

// The texts differ in their first character alone, yet each cipher byte feeds the state h used for
// the next. '2' gives 32 xor 5A = 68 instead of 6B, h becomes 3086 instead of 0B2B, and the equal
// '8' is then stored as 08 instead of 33.
TEST(SettingsCipher, EveryCharacterChangesAllThatFollow)
{
    const QString a = EncipherText(QStringLiteral("1800"), SettingsKey);
    const QString b = EncipherText(QStringLiteral("2800"), SettingsKey);
    ASSERT_EQ(a.size(), 24);
    // Steps over one character (six positions) at a time and takes its first three, the cipher
    // byte. The $00 group behind it is the same in both texts, so comparing it would fail the
    // test.
    for (int group = 0; group < 4; ++group)
        EXPECT_NE(a.mid(group * 6, 3), b.mid(group * 6, 3)) << group;
    EXPECT_EQ(EncipherText(QStringLiteral("1800"), SettingsKey), a); // no salt, no counter
}

TEST(SettingsCipher, AnyUnicodeTextRoundTrips)
{
    const QString texts[] = {
        QStringLiteral("C:/Catálogos/Niño/instalación.cds"),
        QString::fromUtf8("/home/инсталлятор/Каталог/東京/😀.cds"),
        QStringLiteral("ñ"),
        QString(QChar(0x00FF)) + QChar(0x0100),
    };
    for (const QString &t : texts) {
        const QString stored = EncipherText(t, SettingsKey);
        // The length follows the UTF-8 bytes, not the characters: "ñ" is two bytes and takes 12
        // positions.
        EXPECT_EQ(stored.size(), 6 * t.toUtf8().size());
        EXPECT_EQ(DecipherText(stored, SettingsKey), t);
    }
    // A value stored one byte per character (not UTF-8) reads back as those characters.
    EXPECT_EQ(DecipherText(EncipherBytes(QByteArray("Ni\xF1o"), SettingsKey), SettingsKey),
              QStringLiteral("Niño"));
}

TEST(SettingsCipher, DamagedGroupsCannotBeDeciphered)
{
    // Each entry breaks the $XX pattern in another way: a digit that is not hexadecimal, a wrong
    // or missing mark, a blank, groups shifted by one position, a character outside ASCII. The
    // marks must stand at every third position for a group to count.
    const char *damaged[] = {"$6B$0G", "#6B$00", "$6B$00$3 $00", "$6B 00", "6B$00$", "$6B$00$33$00$C4$0-",
                             "$$$$$$", "$6Ø$00"};
    for (const char *d : damaged) {
        // One bad group spoils the whole value. "$6B$00$33$00$C4$0-" has five good groups, but the
        // "18" they hold is not returned. DecipherText and HexTriplesToBytes must agree on this.
        EXPECT_EQ(DecipherText(QString::fromUtf8(d), SettingsKey), std::nullopt) << d;
        EXPECT_EQ(HexTriplesToBytes(QString::fromUtf8(d)), std::nullopt) << d;
    }
}

// A text that merely stops early is treated differently from one with a wrong character: whole
// pairs of groups are deciphered and the rest is dropped. In "$6B$00$33" the pair $6B$00 gives
// '1', and $33 has no partner.
TEST(SettingsCipher, IncompleteTailIsIgnored)
{
    struct Case
    {
        const char *stored;
        const char *plain;
    };
    const Case cases[] = {
        {"$6B$00$33", "1"},               // a trailing odd group
        {"$6B$00$33$0", "1"},             // an odd group and a cut group
        {"$6B$00$33$00$C4$00$99", "180"}, // one group more
        {"$6B$00$33$00$C4$00$9", "180"},  // a cut group
        {"$6B", ""},                      // one group: no whole character
        {"$6", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecipherText(QString::fromLatin1(c.stored), SettingsKey), QString::fromLatin1(c.plain))
            << c.stored;
}

// The stored form carries no check value, so a wrong key cannot be noticed. The first byte comes
// out as 6B xor 12 = 79, the letter 'y', instead of '1', and the length stays at three bytes.
TEST(SettingsCipher, AnotherKeyGivesOtherTextWithoutError)
{
    const QString stored = EncipherText(QStringLiteral("180"), SettingsKey);
    // DecipherBytes is used here because the wrong bytes need not be valid UTF-8; their number is
    // compared before any decoding to text.
    const std::optional<QByteArray> other = DecipherBytes(stored, 0x1234);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->size(), 3);
    EXPECT_NE(*other, QByteArray("180"));
}

TEST(CryptingIni, ValuesAreStoredEncipheredAndReadBack)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("c.ini"));
    TCryptingIni ini(path);
    // Must come before the first write: a TCryptingIni without procedures stores values as plain
    // text.
    ini.UseInternalVersion(SettingsKey);
    // An integer is enciphered as its decimal digits, so 180 gives the same groups as the text
    // "180".
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("SECT8"), QStringLiteral("VALUE"), 180));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("SECT2"), QStringLiteral("PATH"), QString()));
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("SECT4"), QStringLiteral("Top"), 0));
    // The exact bytes show that section and key names stay readable and that just the values are
    // enciphered. Sections stand in the order of their first write, and an empty value has no
    // groups at all.
    EXPECT_EQ(readAll(path), QByteArray("[SECT8]\nVALUE=$6B$00$33$00$C4$00\n"
                                        "[SECT2]\nPATH=\n"
                                        "[SECT4]\nTop=$6A$00\n"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("sect8"), QStringLiteral("value"), 0), 180);
    // A key that is present but empty gives the empty string, not the default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SECT2"), QStringLiteral("PATH"), QStringLiteral("def")),
              QString());
    // The default 7 differs from the stored 0, so a stored zero cannot be mistaken for a missing
    // value.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SECT4"), QStringLiteral("Top"), 7), 0);
    // An absent key gives the default itself, not a deciphered form of it.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SECT9"), QStringLiteral("VALUE"), 180), 180);
    EXPECT_EQ(ini.ReadString(QStringLiteral("SECT9"), QStringLiteral("VALUE"), QStringLiteral("Silver")),
              QStringLiteral("Silver"));
}

TEST(CryptingIni, UndecipherableOrNonNumericValueCountsAsMissing)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("c.ini"));
    // Three kinds of bad value: a wrong digit in a group, a text cut before its first whole
    // character, and a sound cipher text whose content is not a number.
    ASSERT_TRUE(writeAll(path, "[SECT8]\nVALUE=$6B$00$3X$00\n[SECT2]\nPATH=$6B$0\n[SECT5]\nLeft=" +
                                   EncipherText(QStringLiteral("12a"), SettingsKey).toLatin1() + "\n"));
    TCryptingIni ini(path);
    ini.UseInternalVersion(SettingsKey);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SECT8"), QStringLiteral("VALUE"), 180), 180);
    EXPECT_EQ(ini.ReadString(QStringLiteral("SECT8"), QStringLiteral("VALUE"), QStringLiteral("d")),
              QStringLiteral("d"));
    // "$6B$0" is cut short rather than malformed, so it deciphers to an empty string and the
    // default "d" is not used.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SECT2"), QStringLiteral("PATH"), QStringLiteral("d")),
              QString());
    // "12a" is refused as a whole; its leading digits do not give 12.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("SECT5"), QStringLiteral("Left"), 0), 0);
}

TEST(CryptingIni, WithoutProceduresValuesStayPlain)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("c.ini"));
    TCryptingIni ini(path);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("abc")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nK=abc\n"));
    // The first procedure is applied on writing, the second on reading, and the last argument is
    // the key handed to both, which these two ignore. "xyz" is stored as "xyz!" and loses the mark
    // again on reading; swapped procedures would store "xy".
    ini.SetCryptingData(
        [](const QString &t, quint16) -> std::optional<QString> { return t + QStringLiteral("!"); },
        [](const QString &t, quint16) -> std::optional<QString> { return t.chopped(1); }, 0);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("xyz")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nK=xyz!\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("xyz"));
}

// ---- TIni --------------------------------------------------------------------------------------

TEST_F(SettingsFile, FileNameCarriesTheVersion)
{
    EXPECT_EQ(SettingsFileName(), QStringLiteral("1_0_0_1_ES_QJW.ini"));
    // Constructing TIni is enough to create the file; no setter has to be called.
    TIni ini(dir.path());
    EXPECT_EQ(ini.IniFilePath(), path());
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(SettingsFile, FirstCreationWritesEverySectionInOrder)
{
    const TIni ini(dir.path());
    struct Entry
    {
        const char *section;
        const char *key;
        const char *value;
    };
    // The list keeps the order in which the sections must appear in the file. The value of SECT3
    // is null because the login record holds a fresh salt and differs on each creation; its form
    // is checked on its own further down.
    const Entry created[] = {
        {"SECT1", "VER", "V1.0.0 build 1"},
        {"SECT2", "PATH", ""},
        {"SECT3", "VALUE", nullptr},
        {"SECT4", "Top", "0"},
        {"SECT5", "Left", "0"},
        {"SECT6", "Widh", "1078"},
        {"SECT7", "Height", "710"},
        {"SECT8", "VALUE", "180"},
        {"SECT9", "VALUE", "Silver"},
        {"SECT10", "HOST", ""},
        {"SECT11", "PORT", "443"},
        {"SECT12", "ORIGIN", ""},
        {"SECT13", "CAFILE", ""},
    };
    const IniFile plain(path());
    QStringList sections;
    for (const Entry &e : created)
        sections << QString::fromLatin1(e.section);
    // Comparing the complete lists fails on a missing, an additional or a misplaced section. The
    // loop below does the same for keys: each section must hold exactly the one named.
    EXPECT_EQ(plain.ReadSections(), sections);
    for (const Entry &e : created) {
        const QString s = QString::fromLatin1(e.section);
        EXPECT_EQ(plain.ReadSection(s), QStringList{QString::fromLatin1(e.key)}) << e.section;
        if (e.value) {
            EXPECT_EQ(plainValue(path(), s, QString::fromLatin1(e.key)), QString::fromLatin1(e.value))
                << e.section;
        }
    }
    // The stored form is the one of the cipher, with the file's fixed key.
    EXPECT_EQ(rawValue(path(), QStringLiteral("SECT8"), QStringLiteral("VALUE")),
              QStringLiteral("$6B$00$33$00$C4$00"));
    EXPECT_EQ(rawValue(path(), QStringLiteral("SECT2"), QStringLiteral("PATH")), QString());
    EXPECT_TRUE(IsLoginWordHash(plainValue(path(), QStringLiteral("SECT3"), QStringLiteral("VALUE"))));

    // The cache holds the same values.
    EXPECT_EQ(ini.DBIni().Version, QStringLiteral("V1.0.0 build 1"));
    EXPECT_EQ(ini.GetPathDatabase(), QString());
    // The members stand in the order left, top, width, height, while the file has Top in SECT4
    // before Left in SECT5.
    EXPECT_EQ(ini.GetPlacem(), (t_Placement{0, 0, 1078, 710}));
    EXPECT_EQ(ini.GetTimeout(), 180);
    EXPECT_EQ(ini.GetSkyns(), QStringLiteral("Silver"));
    EXPECT_EQ(ini.GetCloudHost(), QString());
    EXPECT_EQ(ini.GetCloudPort(), 443);
    EXPECT_EQ(ini.GetCloudCaFile(), QString());
    // The initial login word is in force.
    EXPECT_TRUE(ini.CheckLogin(QStringLiteral("vexon")));
    // The word is compared with regard to case, unlike section and key names, and an empty word
    // does not pass.
    EXPECT_FALSE(ini.CheckLogin(QStringLiteral("Vexon")));
    EXPECT_FALSE(ini.CheckLogin(QString()));
}

TEST_F(SettingsFile, FileIsOwnerOnly)
{
    TIni ini(dir.path());
    EXPECT_EQ(modeOf(path()), 0600u);
    // Opens the file to group and others (mode 0644), so that the next check can show that a later
    // write brings it back to 0600. SetSkyns stands here for an ordinary write.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ini.SetSkyns(QStringLiteral("Sky"));
    EXPECT_EQ(modeOf(path()), 0600u);
    // The factory defaults file lies beside the settings file and is created along with it, so it
    // needs the same mode.
    EXPECT_EQ(modeOf(QDir(dir.path()).filePath(FactoryDefaults::FileName())), 0600u);
}

TEST_F(SettingsFile, SettersWriteThroughAndAreReadBack)
{
    {
        TIni ini(dir.path());
        ini.SetPathDatabase(QStringLiteral("/home/instalador/LT560DBTemp1.cds"));
        // A negative top is a legal value and must survive with its sign. It is stored as the text
        // "-5".
        ini.SetPlacem({12, -5, 1280, 800});
        ini.SetTimeout(65);
        ini.SetSkyns(QStringLiteral("Obsidian"));
        ini.SetCloudHost(QStringLiteral("nube.example.com"));
        ini.SetCloudPort(8443);
        ini.SetCloudCaFile(QStringLiteral("/etc/tarnovelle/ca.pem"));
        EXPECT_EQ(ini.GetTimeout(), 65);
    }
    // The first object is out of scope here, so these values come from the file and not from its
    // cache.
    const TIni again(dir.path());
    EXPECT_EQ(again.GetPathDatabase(), QStringLiteral("/home/instalador/LT560DBTemp1.cds"));
    EXPECT_EQ(again.GetPlacem(), (t_Placement{12, -5, 1280, 800}));
    EXPECT_EQ(again.GetTimeout(), 65);
    EXPECT_EQ(again.GetSkyns(), QStringLiteral("Obsidian"));
    EXPECT_EQ(again.GetCloudHost(), QStringLiteral("nube.example.com"));
    EXPECT_EQ(again.GetCloudPort(), 8443);
    EXPECT_EQ(again.GetCloudOrigin(), QStringLiteral("wss://nube.example.com"));
    EXPECT_EQ(again.GetCloudCaFile(), QStringLiteral("/etc/tarnovelle/ca.pem"));
    // Placement keys in their order, left in SECT5 and top in SECT4.
    EXPECT_EQ(plainValue(path(), QStringLiteral("SECT4"), QStringLiteral("Top")), QStringLiteral("-5"));
    EXPECT_EQ(plainValue(path(), QStringLiteral("SECT5"), QStringLiteral("Left")), QStringLiteral("12"));
}

TEST_F(SettingsFile, CloudOriginDefaultsToTheHostAndPortToHttps)
{
    TIni ini(dir.path());
    ini.SetCloudHost(QStringLiteral("panel.example.org"));
    EXPECT_EQ(ini.GetCloudOrigin(), QStringLiteral("wss://panel.example.org"));
    ini.SetCloudOrigin(QStringLiteral("https://otro.example.org"));
    // A second TIni reads the file while the first is still alive, so the setter must already have
    // written the value to disk.
    EXPECT_EQ(TIni(dir.path()).GetCloudOrigin(), QStringLiteral("https://otro.example.org"));
    // 0 and -1 lie below the port range and 65536 is one above its upper end, 65535. Read back
    // through a new object, each gives the default 443.
    for (int bad : {0, -1, 65536}) {
        ini.SetCloudPort(bad);
        EXPECT_EQ(TIni(dir.path()).GetCloudPort(), 443) << bad;
    }
}

TEST_F(SettingsFile, UnicodeAndLongPathsRoundTrip)
{
    const QString unicode = QString::fromUtf8("/home/инсталлятор/Catálogos/東京 😀/Niño.cds");
    QString longPath = QStringLiteral("/datos");
    // Starting from 6 characters, 100 pieces of 10 give 1006, which the cut brings to exactly
    // 1000. The 99 "ñ" left in it take two bytes each, so 1099 bytes are stored as 6594 characters
    // on one INI line.
    while (longPath.size() < 1000)
        longPath += QStringLiteral("/carpeta_ñ");
    longPath = longPath.left(1000);
    // The empty path comes last on purpose: the raw check after the loop expects to find it in the
    // file.
    for (const QString &p : {unicode, longPath, QString()}) {
        // Each temporary TIni lives for one statement, so the value passes through the file and
        // not through a shared cache.
        TIni(dir.path()).SetPathDatabase(p);
        EXPECT_EQ(TIni(dir.path()).GetPathDatabase(), p);
    }
    // The empty path is stored as an empty value.
    EXPECT_EQ(rawValue(path(), QStringLiteral("SECT2"), QStringLiteral("PATH")), QString());
    // An ASCII value keeps the stored form: six characters per character.
    TIni(dir.path()).SetSkyns(QStringLiteral("Luna"));
    EXPECT_EQ(rawValue(path(), QStringLiteral("SECT9"), QStringLiteral("VALUE")).size(), 24);
}

TEST_F(SettingsFile, MissingKeysGiveTheirMissingValues)
{
    {
        TIni ini(dir.path());
    }
    IniFile plain(path());
    // The first entry names std::pair to fix the element type of the list; the braces that follow
    // are converted to it and could not be deduced by themselves.
    for (const auto &[s, k] : {std::pair{"SECT1", "VER"},
                               {"SECT6", "Widh"},
                               {"SECT7", "Height"},
                               {"SECT8", "VALUE"},
                               {"SECT9", "VALUE"},
                               {"SECT11", "PORT"},
                               {"SECT13", "CAFILE"}})
        ASSERT_TRUE(plain.DeleteKey(QString::fromLatin1(s), QString::fromLatin1(k)));
    const TIni ini(dir.path());
    EXPECT_EQ(ini.DBIni().Version, QString());
    EXPECT_EQ(ini.GetPlacem(), (t_Placement{0, 0, 0, 0})); // not 1078 and 710
    EXPECT_EQ(ini.GetTimeout(), 180);
    // The value for a missing key is not always the one written at creation. The skin name is
    // empty here, not "Silver", while the timeout and the port fall back to the same 180 and 443.
    // A change to the creation values must not be assumed to reach files that already exist.
    EXPECT_EQ(ini.GetSkyns(), QString());
    EXPECT_EQ(ini.GetCloudPort(), 443);
    EXPECT_EQ(ini.GetCloudCaFile(), QString());
}

TEST_F(SettingsFile, NamesAreReadWithoutRegardToCase)
{
    {
        TIni ini(dir.path());
        ini.SetPlacem({33, 44, 500, 400});
    }
    QByteArray text = readAll(path());
    // Replaces just the names in the file text; the cipher text behind the equals sign stays as it
    // was.
    text.replace("[SECT5]\nLeft=", "[sect5]\nleft=");
    text.replace("[SECT8]\nVALUE=", "[Sect8]\nvalue=");
    ASSERT_TRUE(writeAll(path(), text));
    const TIni ini(dir.path());
    // 33 differs from 0, the value of a missing Left, so this proves that the renamed key was
    // found.
    EXPECT_EQ(ini.GetPlacem().left, 33);
    EXPECT_EQ(ini.GetTimeout(), 180);
}

TEST_F(SettingsFile, DamagedValuesCountAsMissing)
{
    {
        TIni(dir.path()).SetPathDatabase(QStringLiteral("/tmp/a.cds"));
    }
    // Writing through a plain IniFile bypasses the cipher, which is the way to place a damaged
    // stored form in the file.
    IniFile plain(path());
    ASSERT_TRUE(plain.WriteString(QStringLiteral("SECT2"), QStringLiteral("PATH"), QStringLiteral("$ZZ$00")));
    ASSERT_TRUE(
        plain.WriteString(QStringLiteral("SECT8"), QStringLiteral("VALUE"), QStringLiteral("$6B$00$3")));
    ASSERT_TRUE(plain.WriteString(QStringLiteral("SECT6"), QStringLiteral("Widh"),
                                  EncipherText(QStringLiteral("ancho"), SettingsKey)));
    const TIni ini(dir.path()); // no error
    EXPECT_EQ(ini.GetPathDatabase(), QString());
    EXPECT_EQ(ini.GetTimeout(), 1); // "$6B$00" of "$6B$00$3" is the character "1"
    // "ancho" deciphers without error but is no number, so the width gets its missing value 0, not
    // the 1078 of a new file.
    EXPECT_EQ(ini.GetPlacem().Widh, 0);
}

TEST_F(SettingsFile, DeletedFileIsNotRecreatedBySetters)
{
    TIni ini(dir.path());
    ASSERT_TRUE(QFile::remove(path()));
    // Writing needs an existing file: the call returns false and leaves nothing behind on disk.
    // File creation belongs to the TIni constructor.
    EXPECT_FALSE(ini.WriteString(QStringLiteral("SECT2"), QStringLiteral("PATH"), QStringLiteral("x")));
    EXPECT_FALSE(ini.WriteInteger(QStringLiteral("SECT8"), QStringLiteral("VALUE"), 1));
    ini.SetTimeout(300);
    ini.SetPathDatabase(QStringLiteral("/tmp/b.cds"));
    // The setters still change the cache, so the running program goes on with the new values
    // although they are not saved. The 300 is lost with this object, as the fresh file at the end
    // shows.
    EXPECT_EQ(ini.GetTimeout(), 300);
    EXPECT_EQ(ini.GetPathDatabase(), QStringLiteral("/tmp/b.cds"));
    EXPECT_FALSE(QFile::exists(path()));
    // The next creation makes a fresh file with the first values.
    EXPECT_EQ(TIni(dir.path()).GetTimeout(), 180);
}

TEST_F(SettingsFile, AnotherVersionUsesItsOwnFile)
{
    {
        TIni(dir.path()).SetSkyns(QStringLiteral("Glow"));
    }
    const QByteArray before = readAll(path());
    // The second argument replaces the default file name, so both versions keep their files side
    // by side in one directory.
    const TIni other(dir.path(), QStringLiteral("1_0_1_2_ES_QJW.ini"));
    // "Silver" and not "Glow": a new version starts from the first values and takes nothing over
    // from the other file.
    EXPECT_EQ(other.GetSkyns(), QStringLiteral("Silver"));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("1_0_1_2_ES_QJW.ini"))));
    EXPECT_EQ(readAll(path()), before);
}

TEST_F(SettingsFile, NewLoginWordIsKeptOnlyAsAHash)
{
    const QString word = QString::fromUtf8("Clave Ñandú 2024");
    {
        TIni ini(dir.path());
        EXPECT_FALSE(ini.SetLogin(QString()));
        // 65 characters is one above the longest word accepted. Both refused calls leave the
        // stored record alone.
        EXPECT_FALSE(ini.SetLogin(QString(65, QLatin1Char('a'))));
        ASSERT_TRUE(ini.SetLogin(word));
        // The new word is in force at once in the same object, and the initial word stops working.
        EXPECT_TRUE(ini.CheckLogin(word));
        EXPECT_FALSE(ini.CheckLogin(QStringLiteral("vexon")));
    }
    const TIni ini(dir.path());
    EXPECT_TRUE(ini.CheckLogin(word));
    EXPECT_FALSE(ini.CheckLogin(word.toLower()));
    EXPECT_FALSE(ini.CheckLogin(QStringLiteral("vexon")));

    // Neither the word nor any enciphered form of it is in the file, and no value deciphers to it.
    const QByteArray file = readAll(path());
    // Searches the file for the word in the forms a careless write could leave: plain, enciphered,
    // as hexadecimal groups, as hexadecimal digits and in Base64. The initial word must be gone as
    // well.
    for (const QByteArray &form : {word.toUtf8(), word.toLatin1(), EncipherText(word, SettingsKey).toLatin1(),
                                   BytesToHexTriples(word.toUtf8()).toLatin1(), word.toUtf8().toHex(),
                                   word.toUtf8().toBase64(), QByteArray("vexon")})
        EXPECT_FALSE(file.contains(form)) << form.constData();
    const IniFile plain(path());
    for (const QString &s : plain.ReadSections())
        for (const QString &k : plain.ReadSection(s)) {
            // The byte search above is not enough, because the cipher text of the word depends on
            // what stands before it in the value. Deciphering each value also finds a word stored
            // behind other text.
            const QString value = plainValue(path(), s, k);
            EXPECT_FALSE(value.contains(word)) << s.toStdString();
            EXPECT_FALSE(value.toUtf8().contains(word.toUtf8().toBase64())) << s.toStdString();
        }
    // The same word stored twice gives two different records (fresh salt).
    const QString first = plainValue(path(), QStringLiteral("SECT3"), QStringLiteral("VALUE"));
    TIni(dir.path()).SetLogin(word);
    EXPECT_NE(plainValue(path(), QStringLiteral("SECT3"), QStringLiteral("VALUE")), first);
}

TEST_F(SettingsFile, MissingOrDamagedLoginFallsBackToTheInitialWord)
{
    {
        TIni(dir.path()).SetLogin(QStringLiteral("otra clave"));
    }
    IniFile plain(path());
    // The three entries fail at different stages: the first cannot be deciphered, the second
    // deciphers to text that is no login record, and the third looks like a record but has 0 in
    // its count field.
    const QStringList damaged{QStringLiteral("$6B$0G"),
                              EncipherText(QStringLiteral("otra clave"), SettingsKey),
                              EncipherText(QStringLiteral("PBKDF2-SHA256$0$AAAAAAAAAAA=$AAAA"), SettingsKey)};
    for (const QString &v : damaged) {
        ASSERT_TRUE(plain.WriteString(QStringLiteral("SECT3"), QStringLiteral("VALUE"), v));
        const TIni ini(dir.path());
        EXPECT_TRUE(ini.CheckLogin(QStringLiteral("vexon")));
        // The second entry deciphers to exactly this word and still does not let it in: text that
        // is not a hash record is not compared as a plain word.
        EXPECT_FALSE(ini.CheckLogin(QStringLiteral("otra clave")));
    }
    ASSERT_TRUE(plain.DeleteKey(QStringLiteral("SECT3"), QStringLiteral("VALUE")));
    EXPECT_TRUE(TIni(dir.path()).CheckLogin(QStringLiteral("vexon")));
    // The initial word comes from the factory defaults file.
    IniFile(QDir(dir.path()).filePath(FactoryDefaults::FileName()))
        .WriteString(QStringLiteral("Defaults"), QStringLiteral("LoginWord"), QStringLiteral("inicial"));
    // SECT3 is still without its key here. Had the TIni opened just before stored a hash of the
    // old initial word, the edited word would be refused, so the fallback is not written back to
    // the file.
    EXPECT_TRUE(TIni(dir.path()).CheckLogin(QStringLiteral("inicial")));
    EXPECT_FALSE(TIni(dir.path()).CheckLogin(QStringLiteral("vexon")));
}

TEST_F(SettingsFile, FirstLoginWordComesFromTheDefaultsFile)
{
    // The defaults file has to be written before the first TIni, because creating the settings
    // file hashes its LoginWord into SECT3.
    IniFile(QDir(dir.path()).filePath(FactoryDefaults::FileName()))
        .WriteString(QStringLiteral("Defaults"), QStringLiteral("LoginWord"), QStringLiteral("propia"));
    const TIni ini(dir.path());
    EXPECT_TRUE(ini.CheckLogin(QStringLiteral("propia")));
    EXPECT_FALSE(ini.CheckLogin(QStringLiteral("vexon")));
    EXPECT_FALSE(readAll(path()).contains("propia"));
}

// ---- Factory defaults --------------------------------------------------------------------------

TEST(FactoryDefaultsFile, MissingFileIsWrittenWithTheShippedValues)
{
    QTemporaryDir dir;
    // The constructor writes the missing file, so the accessors and the file text can be checked
    // right away.
    const FactoryDefaults d(dir.path());
    EXPECT_EQ(d.FilePath(), QDir(dir.path()).filePath(QStringLiteral("factory_defaults.ini")));
    EXPECT_EQ(d.LoginWord(), QStringLiteral("vexon"));
    EXPECT_EQ(d.RemoteManagementCode(), QStringLiteral("305916"));
    EXPECT_EQ(d.InstallerCode(), QStringLiteral("528374"));
    EXPECT_EQ(d.ResetCode(), QStringLiteral("461730"));
    EXPECT_EQ(d.FourDigitInstallerCode(), QStringLiteral("5283"));
    EXPECT_EQ(d.FirstUserCode(), QStringLiteral("842063"));
    EXPECT_EQ(d.NetworkSecret(), QStringLiteral("vexon"));
    EXPECT_EQ(d.GprsSecret(), QStringLiteral("quilbert"));
    EXPECT_EQ(d.CloudName(), QString());
    // Keys are written in this fixed order, and the cloud name gets its line even though it is
    // empty, so an installer finds every key ready to edit.
    EXPECT_EQ(readAll(d.FilePath()), QByteArray("[Defaults]\n"
                                                "LoginWord=vexon\n"
                                                "PswTeleGestione=305916\n"
                                                "PswInstallatore=528374\n"
                                                "PswReset=461730\n"
                                                "PswInstallatore4=5283\n"
                                                "CodiceUtente1=842063\n"
                                                "Net_PSW=vexon\n"
                                                "Net_GPRS_PSW=quilbert\n"
                                                "Net_CloudName=\n"));
    // The codes and secrets stand in this file as plain text, so its mode keeps other users of the
    // system out.
    EXPECT_EQ(modeOf(d.FilePath()), 0600u);
}

TEST(FactoryDefaultsFile, EditedValuesAreUsedWhenOfTheRightForm)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(FactoryDefaults::FileName());
    // The lower-case section and key also show that names are found without regard to case.
    // Net_PSW is left out to see what happens to a missing key.
    ASSERT_TRUE(writeAll(path, "[defaults]\n"
                               "pswinstallatore=111111\n"
                               "PswReset=12a456\n"
                               "PswTeleGestione=1234567\n"
                               "PswInstallatore4=9876\n"
                               "CodiceUtente1=000000\n"
                               "Net_GPRS_PSW=otro secreto\n"
                               "LoginWord=\n"
                               "Net_CloudName=nube.example.com:443\n"));
    const FactoryDefaults d(dir.path());
    EXPECT_EQ(d.InstallerCode(), QStringLiteral("111111"));
    EXPECT_EQ(d.ResetCode(), QStringLiteral("461730"));            // not six digits
    EXPECT_EQ(d.RemoteManagementCode(), QStringLiteral("305916")); // seven digits
    // The four-digit code has a key of its own and is not cut from InstallerCode, which is 111111
    // in this file.
    EXPECT_EQ(d.FourDigitInstallerCode(), QStringLiteral("9876"));
    // The form is judged on the text: six zeros are six digits, though as a number they would be
    // 0.
    EXPECT_EQ(d.FirstUserCode(), QStringLiteral("000000"));
    EXPECT_EQ(d.GprsSecret(), QStringLiteral("otro secreto"));
    EXPECT_EQ(d.LoginWord(), QStringLiteral("vexon")); // empty is not a login word
    EXPECT_EQ(d.CloudName(), QStringLiteral("nube.example.com:443"));
    // The missing key was added; the installer's values stay as they were.
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Defaults"), QStringLiteral("Net_PSW"), QString()),
              QStringLiteral("vexon"));
    // A value of the wrong form is passed over by ResetCode but not corrected in the file, so the
    // installer can still see and mend what was typed.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Defaults"), QStringLiteral("PswReset"), QString()),
              QStringLiteral("12a456"));
}

// ---- Login word --------------------------------------------------------------------------------

TEST(LoginWord, HashVerifiesOnlyTheExactWord)
{
    const QString record = HashLoginWord(QStringLiteral("vexon"));
    EXPECT_TRUE(record.startsWith(QStringLiteral("PBKDF2-SHA256$")));
    EXPECT_TRUE(IsLoginWordHash(record));
    EXPECT_FALSE(record.contains(QStringLiteral("vexon")));
    EXPECT_TRUE(VerifyLoginWord(QStringLiteral("vexon"), record));
    // Covers a change of case, a trailing blank, a shorter beginning, an empty word and the word
    // doubled. Nothing is trimmed or matched in part.
    for (const char *other : {"Vexon", "vexon ", "vexo", "", "vexonvexon"})
        EXPECT_FALSE(VerifyLoginWord(QString::fromLatin1(other), record)) << other;
    // Each call draws a new salt, so two records of one word differ. Records must be checked with
    // VerifyLoginWord, not compared as strings.
    EXPECT_NE(HashLoginWord(QStringLiteral("vexon")), record);
}

TEST(LoginWord, DamagedRecordsVerifyNothing)
{
    const QString good = HashLoginWord(QStringLiteral("x"));
    // A record has four fields separated by '$'. Taking them from a good record lets most entries
    // below spoil one field and keep the others valid, so each refusal can be traced to that
    // field.
    const QStringList parts = good.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    // The count field has a lower and an upper limit: 0 and 99999999 are both refused, the latter
    // although it is a proper number. A shortened last field must fail too, not match as a
    // beginning, and a fifth field is not ignored.
    const QStringList damaged{
        QString(),
        QStringLiteral("x"),
        QStringLiteral("PBKDF2-SHA1$") + parts[1] + QLatin1Char('$') + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$0$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$99999999$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$abc$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QLatin1Char('$') + parts[1] + QStringLiteral("$!!!!$") + parts[3],
        parts[0] + QLatin1Char('$') + parts[1] + QLatin1Char('$') + parts[2] + QLatin1Char('$') +
            parts[3].left(10),
        good + QStringLiteral("$extra"),
    };
    for (const QString &d : damaged) {
        // Both functions must refuse the same records. TIni falls back to the initial word when
        // the stored record is unusable, so a record accepted by one and refused by the other
        // would leave no word that logs in.
        EXPECT_FALSE(IsLoginWordHash(d)) << d.toStdString();
        EXPECT_FALSE(VerifyLoginWord(QStringLiteral("x"), d)) << d.toStdString();
    }
}

TEST(LoginWord, NewWordValidation)
{
    struct Case
    {
        QString word;
        QString again;
        NewLoginWordCheck result;
    };
    const QString max(64, QLatin1Char('z'));
    // An empty first word is reported as Empty even when the second differs, so that check comes
    // before the comparison. 64 characters pass and 65 do not. A single blank is a valid word
    // because nothing is trimmed, and the repetition must match in case.
    const Case cases[] = {
        {QString(), QString(), NewLoginWordCheck::Empty},
        {QString(), QStringLiteral("a"), NewLoginWordCheck::Empty},
        {max + QLatin1Char('z'), max + QLatin1Char('z'), NewLoginWordCheck::TooLong},
        {max, max, NewLoginWordCheck::Ok},
        {QStringLiteral("clave"), QStringLiteral("Clave"), NewLoginWordCheck::Mismatch},
        {QStringLiteral("clave"), QString(), NewLoginWordCheck::Mismatch},
        {QStringLiteral("ñandú"), QStringLiteral("ñandú"), NewLoginWordCheck::Ok},
        {QStringLiteral(" "), QStringLiteral(" "), NewLoginWordCheck::Ok},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckNewLoginWord(c.word, c.again), c.result) << c.word.toStdString();
}
