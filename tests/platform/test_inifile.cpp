// The INI file layer with profile-function semantics, and the program directory.
#include "platform/appdir.h"
#include "platform/inifile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test its own temporary directory and an IniFile on a path that does not exist yet.
// The member order matters: path is built from dir and ini from path, and members are initialised
// in the order they are declared.
class Ini : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("a.ini"));
    IniFile ini{path};
    // The default "<def>" is a text no test stores, so a missing key can be told from one that is
    // present and empty.
    QString read(const char *s, const char *k, const char *def = "<def>") const
    {
        return ini.ReadString(QString::fromUtf8(s), QString::fromUtf8(k), QString::fromUtf8(def));
    }
    // Passes on the result of WriteString, so tests can check a refusal as well as a success.
    bool write(const char *s, const char *k, const QString &v)
    {
        return ini.WriteString(QString::fromUtf8(s), QString::fromUtf8(k), v);
    }
};

} // namespace

TEST_F(Ini, ReadingAMissingFileGivesDefaultsAndCreatesNothing)
{
    EXPECT_FALSE(ini.FileExists());
    EXPECT_EQ(read("S", "K"), QStringLiteral("<def>"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 180), 180);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    // Checked last, after each kind of read has had its chance to create the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Ini, FirstWriteCreatesTheFileOwnerOnly)
{
    ASSERT_TRUE(write("SECT1", "VER", QStringLiteral("x")));
    EXPECT_TRUE(ini.FileExists());
    // The exact bytes matter: no spaces around the equals sign and no blank line before or after
    // the section.
    EXPECT_EQ(readAll(path), QByteArray("[SECT1]\nVER=x\n"));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST_F(Ini, NewSectionsGoLastAndNewKeysJoinTheirSection)
{
    // The steps alternate between sections so that a key simply appended to the end of the file
    // would land under the wrong header. For example, "three" is written after [B] exists and
    // still has to appear above it.
    ASSERT_TRUE(write("A", "one", QStringLiteral("1")));
    ASSERT_TRUE(write("B", "two", QStringLiteral("2")));
    ASSERT_TRUE(write("a", "three", QStringLiteral("3"))); // joins [A], before [B]
    ASSERT_TRUE(write("C", "four", QStringLiteral("4")));
    ASSERT_TRUE(write("b", "TWO", QStringLiteral("22"))); // replaces in place, keeps the spelling
    EXPECT_EQ(readAll(path), QByteArray("[A]\none=1\nthree=3\n[B]\ntwo=22\n[C]\nfour=4\n"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")), (QStringList{"one", "three"}));
}

TEST_F(Ini, NamesIgnoreCaseAndTheFirstMatchCounts)
{
    // The text is written directly because it needs things the writer would not produce: duplicate
    // keys, a repeated section, padding, CRLF endings and a line with no equals sign.
    ASSERT_TRUE(writeAll(path, "; a comment\n"
                               "[Sect5]\n"
                               "  left  =  12  \n"
                               "Left=99\n"
                               "\n"
                               "[SECT5]\n"
                               "Top=7\n"
                               "[Other]\r\n"
                               "PATH=\r\n"
                               "line without equals\n"
                               "x=a=b\n"));
    // Blanks around both name and value are dropped, and the earlier of the two matching keys
    // wins: "  left  =  12  " gives 12, not 99.
    EXPECT_EQ(read("SECT5", "Left"), QStringLiteral("12"));
    EXPECT_EQ(read("sect5", "LEFT"), QStringLiteral("12"));
    EXPECT_EQ(read("SECT5", "Top"), QStringLiteral("<def>")); // only the first [SECT5] is read
    EXPECT_EQ(read("other", "path"), QString());              // present and empty: not the default
    // A line is split at its first equals sign only, so x=a=b is the key x with the value a=b.
    EXPECT_EQ(read("Other", "x"), QStringLiteral("a=b"));
    // ValueOf keeps apart what ReadString merges through its default: an empty value comes back as
    // an empty string, a missing key as nullopt.
    EXPECT_EQ(ini.ValueOf(QStringLiteral("Other"), QStringLiteral("PATH")), QString());
    EXPECT_EQ(ini.ValueOf(QStringLiteral("Other"), QStringLiteral("nothing")), std::nullopt);

    // Writing keeps every other line as it was.
    ASSERT_TRUE(write("sect5", "LEFT", QStringLiteral("13")));
    // The replaced line loses its padding but keeps the file's spelling "left", and the second
    // "Left" is not touched. The CRLF endings read back as plain line feeds.
    EXPECT_EQ(readAll(path), QByteArray("; a comment\n"
                                        "[Sect5]\n"
                                        "left=13\n"
                                        "Left=99\n"
                                        "\n"
                                        "[SECT5]\n"
                                        "Top=7\n"
                                        "[Other]\n"
                                        "PATH=\n"
                                        "line without equals\n"
                                        "x=a=b\n"));
    // A new key goes after the section's last entry, before the blank line.
    ASSERT_TRUE(write("Sect5", "Widh", QStringLiteral("1078")));
    EXPECT_TRUE(readAll(path).contains("Left=99\nWidh=1078\n\n[SECT5]"));
}

TEST_F(Ini, LongAndUnicodeValuesRoundTrip)
{
    const QString longValue(100000, QLatin1Char('$'));
    // The emoji lies outside the basic plane, so it takes two QString units and four UTF-8 bytes;
    // code that handled units one by one would damage it.
    const QString unicode = QString::fromUtf8("Catálogo Ñandú Каталог 東京 😀");
    ASSERT_TRUE(write("S", "long", longValue));
    ASSERT_TRUE(write("S", "uni", unicode));
    EXPECT_EQ(read("S", "long"), longValue);
    EXPECT_EQ(read("S", "uni"), unicode);
    // The round trip alone would also pass with an escaped form; this shows that the file holds
    // plain UTF-8.
    EXPECT_TRUE(readAll(path).contains(unicode.toUtf8()));
}

TEST_F(Ini, IntegersAreDecimalText)
{
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("n"), -42));
    EXPECT_EQ(read("S", "n"), QStringLiteral("-42"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("n"), 0), -42);
    ASSERT_TRUE(write("S", "text", QStringLiteral("12a")));
    // Text that is not a number as a whole gives the default; the leading 12 is not used.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("text"), 180), 180);
    ASSERT_TRUE(write("S", "empty", QString()));
    // An empty value counts as no number here, although ReadString would return it as present.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("empty"), 180), 180);
}

TEST_F(Ini, WritesThatWouldBreakTheFileAreRefused)
{
    ASSERT_TRUE(write("S", "k", QStringLiteral("v")));
    const QByteArray before = readAll(path);
    // A line break inside a value would split it, and the rest would be read as a line of its own.
    EXPECT_FALSE(write("S", "k", QStringLiteral("a\nb")));
    EXPECT_FALSE(write("S", "k", QStringLiteral("a\rb")));
    // Since reading splits at the first equals sign, this would come back as the key "a" with the
    // value "b=v".
    EXPECT_FALSE(write("S", "a=b", QStringLiteral("v")));
    EXPECT_FALSE(write("S", "", QStringLiteral("v")));
    EXPECT_FALSE(write("", "k", QStringLiteral("v")));
    // The bracket inside the name would close the header early.
    EXPECT_FALSE(write("S]x", "k", QStringLiteral("v")));
    // A key that starts with a bracket would make its line look like a section header.
    EXPECT_FALSE(write("S", "[k", QStringLiteral("v")));
    // A refused write leaves the file byte for byte as it was.
    EXPECT_EQ(readAll(path), before);
}

TEST_F(Ini, WriteFailsWhenTheDirectoryIsMissing)
{
    IniFile nowhere(QDir(dir.path()).filePath(QStringLiteral("no/such/dir/a.ini")));
    // Writing creates a missing file but not the missing directories above it.
    EXPECT_FALSE(nowhere.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    EXPECT_FALSE(nowhere.FileExists());
}

TEST_F(Ini, ExistingFileBecomesOwnerOnlyOnWrite)
{
    ASSERT_TRUE(writeAll(path, "[S]\nK=1\n"));
    // These flags amount to mode 0644, so the 0600 seen below must come from the write.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(write("S", "K", QStringLiteral("2")));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(readAll(path), QByteArray("[S]\nK=2\n"));
}

TEST_F(Ini, DeleteKey)
{
    ASSERT_TRUE(writeAll(path, "[S]\nA=1\nB=2\n[T]\nA=3\n"));
    // Names match without regard to case here too, and only the key in [S] goes: A=3 under [T]
    // stays.
    ASSERT_TRUE(ini.DeleteKey(QStringLiteral("s"), QStringLiteral("a")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nB=2\n[T]\nA=3\n"));
    // Deleting something that is not there counts as success, because the wanted state already
    // holds; the file does not change.
    EXPECT_TRUE(ini.DeleteKey(QStringLiteral("S"), QStringLiteral("absent")));
    EXPECT_TRUE(ini.DeleteKey(QStringLiteral("absent"), QStringLiteral("A")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nB=2\n[T]\nA=3\n"));
}

TEST_F(Ini, ByteOrderMarkIsSkipped)
{
    ASSERT_TRUE(writeAll(path, "\xEF\xBB\xBF[S]\nK=v\n"));
    // If the mark were taken as part of the first line, that line would not begin with a bracket
    // and section S would not be found.
    EXPECT_EQ(read("S", "K"), QStringLiteral("v"));
}

TEST(ProgramDirectoryTest, IsThePerUserDataDirectoryCreatedOnFirstUse)
{
    QTemporaryDir home;
    // A null result means the variable was unset, which is not the same as empty; the restore
    // below relies on this to choose between unsetting and setting it.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    // Called while the variable points at the temporary home, so the user's real data directory is
    // not touched. The variable is put back before the checks because the environment is shared by
    // the whole process.
    const QString dir = ProgramDirectory();
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(dir, QDir(home.path()).filePath(QStringLiteral("Tarnovelle")));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(InDirectory(dir, QStringLiteral("x.ini")), dir + QStringLiteral("/x.ini"));
}
