/*
 * Exercises the application updater at four levels: comparing a version string against the running
 * build, turning a manifest into an AppRelease, deriving the installer command and the temporary
 * file name from a download address, and the full check, download, verify and launch path against
 * the fixture's fake server. UpdaterProbe writes a release straight into an Updater, so install
 * tests start from a known offer without running check(). UpdaterTest builds each Updater with a
 * launcher that records commands and counts exit requests instead of starting processes, and it
 * downloads into a per-test temporary folder. The banner tests wrap an Updater in UpdateBanner and
 * read back its strip text and buttons.
 */
#include "data/updater.h"
#include "features/update/update_banner.h"

#include "state/state_test_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kordal {

class UpdaterProbe {
public:
  // Leaves the updater in the state a successful check would, with this release on offer, so
  // installNow() can run without a manifest being served.
  static void offer(Updater &updater, AppRelease release) { updater._release = release; }
};

namespace {

TEST(UpdaterVersion, ComparesDottedNumbers) {
  const struct {
    const char *version;
    bool newer;
  } cases[] = {{"1.3.2", false},      {"1.3.3", true},   {"1.3.10", true}, {"1.4", true},
               {"1.3.2-beta", false}, {"1.3.2+1", true}, {"1.3", false},   {"2", true},
               {"1.2.99", false},     {" 1.3.3 ", true}, {"abc", false},   {"1.3.2.0", false}};
  // Streaming the version into the assertion names the failing row in the test output.
  for (const auto &c : cases)
    EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.version)), c.newer) << c.version;
}

TEST(UpdaterManifest, GivesAReleaseOnlyForAnAcceptableManifest) {
  const Json good = {{"version", " 1.4.0 "},
                     {"downloadUrl", "https://downloads.example.test/files/setup-1.4.0.exe"},
                     {"notes", "Faster POS"},
                     {"mandatory", true},
                     {"sha256", " ABCDEF "},
                     {"sizeBytes", 1024}};
  // The parsed release trims the version and both trims and lowercases the checksum, so " ABCDEF "
  // becomes "abcdef".
  const auto release = AppRelease::fromJson(good);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->version, QStringLiteral("1.4.0"));
  EXPECT_EQ(release->sha256, QStringLiteral("abcdef"));
  EXPECT_TRUE(release->mandatory);
  EXPECT_EQ(release->sizeBytes, 1024);

  // Only an https address with a host and a file ending in .exe, .msi or .apk is accepted, in any
  // letter case. Plain http, an empty host, other extensions and text that is not an address are
  // all refused.
  const struct {
    const char *url;
    bool accepted;
  } urls[] = {{"https://d.example.test/a/setup.exe", true},
              {"https://d.example.test/a/SETUP.MSI", true},
              {"https://d.example.test/a/app.apk", true},
              {"http://d.example.test/a/setup.exe", false},
              {"https:///setup.exe", false},
              {"https://d.example.test/a/setup.zip", false},
              {"not an address", false}};
  for (const auto &u : urls) {
    // Each row starts from the accepted manifest, so the address is the only reason a row can be
    // refused.
    Json manifest = good;
    manifest["downloadUrl"] = u.url;
    EXPECT_EQ(AppRelease::fromJson(manifest).has_value(), u.accepted) << u.url;
  }
  // A missing checksum or a blank version refuses the whole manifest rather than giving a release
  // with empty fields.
  Json noChecksum = good;
  noChecksum.erase("sha256");
  EXPECT_FALSE(AppRelease::fromJson(noChecksum));
  Json noVersion = good;
  noVersion["version"] = " ";
  EXPECT_FALSE(AppRelease::fromJson(noVersion));
}

TEST(UpdaterManifest, InstallerCommandsFollowTheFileKind) {
  // The extension check ignores case, so .MSI still goes through msiexec. The file is passed after
  // /i, followed by the quiet and no-restart switches.
  EXPECT_EQ(installerCommand(QStringLiteral("C:/t/kordal-update-setup.MSI")),
            (InstallerCommand{QStringLiteral("msiexec"),
                              {QStringLiteral("/i"), QStringLiteral("C:/t/kordal-update-setup.MSI"),
                               QStringLiteral("/qn"), QStringLiteral("/norestart")}}));
  // An .exe is run as the program itself, with switches for a silent install that closes running
  // applications.
  EXPECT_EQ(installerCommand(QStringLiteral("/t/kordal-update-setup.exe")),
            (InstallerCommand{QStringLiteral("/t/kordal-update-setup.exe"),
                              {QStringLiteral("/SILENT"), QStringLiteral("/NORESTART"),
                               QStringLiteral("/CLOSEAPPLICATIONS")}}));
}

TEST(UpdaterManifest, TheTemporaryNameIsAPlainBaseName) {
  // The name is the last path segment after percent-decoding, with a fixed prefix added. Encoded
  // slashes and backslashes therefore act as separators, so "..%2F..%2Fevil.exe" keeps only
  // "evil.exe".
  EXPECT_EQ(updateFileName(QStringLiteral("https://d.example.test/files/setup-1.4.0.exe")),
            QStringLiteral("kordal-update-setup-1.4.0.exe"));
  EXPECT_EQ(updateFileName(QStringLiteral("https://d.example.test/files/..%2F..%2Fevil.exe")),
            QStringLiteral("kordal-update-evil.exe"));
  EXPECT_EQ(updateFileName(QStringLiteral("https://d.example.test/files/..%5Cwin%5Cevil.exe")),
            QStringLiteral("kordal-update-evil.exe"));
  // When the decoded segment is only "..", the name falls back to "installer" instead of a parent
  // step.
  EXPECT_EQ(updateFileName(QStringLiteral("https://d.example.test/files/%2E%2E")),
            QStringLiteral("kordal-update-installer"));
}

class UpdaterTest : public StateTest {
protected:
  // The launcher's start() records the command and reports success, and exit() only counts calls.
  // This lets a test see what would run without ending the test process. The base address is given
  // with a trailing slash, which baseUrl() is expected to drop.
  std::unique_ptr<Updater> makeUpdater() {
    Updater::Launcher launcher;
    launcher.start = [this](const InstallerCommand &command) {
      launched.push_back(command);
      return true;
    };
    launcher.exit = [this] { ++exits; };
    return std::make_unique<Updater>(server.origin() + QStringLiteral("/"),
                                     Updater::Limits{5000, 5000, 1}, launcher, temp.path());
  }

  // Stores the manifest that check() later fetches from /api/app/latest.
  void publish(const Json &release) {
    server.withStore([&](Json &store) { store["appRelease"] = release; });
  }

  // The fake server serves these bytes for the download, and the release points at /files/<name>
  // on that server. Its version 1.4.0 is newer than the running build, and its size matches the
  // bytes.
  AppRelease served(const std::string &name, const QByteArray &bytes, const QString &sha) {
    server.withStore([&](Json &store) { store["appDownloadBody"] = bytes.toStdString(); });
    AppRelease release;
    release.version = QStringLiteral("1.4.0");
    release.downloadUrl =
        server.origin() + QStringLiteral("/files/") + QString::fromStdString(name);
    release.sha256 = sha;
    release.sizeBytes = bytes.size();
    return release;
  }

  static QString sha256(const QByteArray &bytes) {
    // toHex() gives lowercase hex, matching how fromJson normalises a manifest checksum.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  }

  QTemporaryDir temp;
  std::vector<InstallerCommand> launched;
  int exits = 0;
};

// Even after a sign-in, the manifest request carries no authorization header, and it names the
// platform as windows.
TEST_F(UpdaterTest, ChecksTheWindowsManifestWithoutSignInHeaders) {
  signIn(fake::kAdminEmail);
  auto updater = makeUpdater();
  EXPECT_EQ(updater->baseUrl(), server.origin());
  publish({{"version", "1.3.3"},
           {"downloadUrl", "https://d.example.test/files/setup.exe"},
           {"sha256", "ab"}});
  await(updater->check());
  ASSERT_TRUE(updater->release());
  EXPECT_EQ(updater->release()->version, QStringLiteral("1.3.3"));
  const auto requests = server.requestsTo("GET", "/api/app/latest");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].queryValue("platform"), "windows");
  EXPECT_FALSE(requests[0].headers.count("authorization"));

  // Each check replaces the previous offer. An older version, a manifest without a checksum and a
  // server error of 500 all leave no release.
  publish({{"version", "1.3.2"},
           {"downloadUrl", "https://d.example.test/files/setup.exe"},
           {"sha256", "ab"}});
  await(updater->check());
  EXPECT_FALSE(updater->release());

  publish({{"version", "1.3.3"}, {"downloadUrl", "https://d.example.test/files/setup.exe"}});
  await(updater->check());
  EXPECT_FALSE(updater->release());

  server.addFault("GET", "/api/app/latest", fake::Fault::answer(500));
  await(updater->check());
  EXPECT_FALSE(updater->release());
}

TEST_F(UpdaterTest, AVerifiedInstallerIsStartedAndTheAppEnds) {
  auto updater = makeUpdater();
  const QByteArray bytes("MZ fake installer bytes");
  UpdaterProbe::offer(*updater, served("setup-1.4.0.msi", bytes, sha256(bytes)));
  std::vector<UpdateStage> stages;
  // changed can fire several times within one stage, for example as progress moves, so only
  // changes of stage are recorded.
  QObject::connect(updater.get(), &Updater::changed, [&] {
    if (stages.empty() || stages.back() != updater->stage()) stages.push_back(updater->stage());
  });
  await(updater->installNow());
  // The stage passes through downloading, verifying and launching in order. After launching, the
  // updater asks the app to exit exactly once.
  EXPECT_EQ(stages, (std::vector<UpdateStage>{UpdateStage::downloading, UpdateStage::verifying,
                                              UpdateStage::launching}));
  EXPECT_DOUBLE_EQ(updater->progress(), 1.0);
  const QString file = QDir(temp.path()).filePath(QStringLiteral("kordal-update-setup-1.4.0.msi"));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].program, QStringLiteral("msiexec"));
  // Argument 1 is the installer path that follows msiexec's /i switch.
  EXPECT_EQ(launched[0].arguments.value(1), file);
  EXPECT_EQ(exits, 1);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), bytes);
}

TEST_F(UpdaterTest, AChecksumMismatchDeletesTheFileAndOffersRetry) {
  auto updater = makeUpdater();
  // The served bytes hash differently from the checksum in the release, so verification must fail.
  UpdaterProbe::offer(*updater, served("setup.exe", "tampered", sha256("original")));
  // The banner takes ownership of the updater, so the test reaches it through banner.updater()
  // from here on.
  UpdateBanner banner(*state, std::move(updater), false);
  Updater &u = banner.updater();
  await(u.installNow());
  EXPECT_EQ(u.stage(), UpdateStage::failed);
  EXPECT_EQ(u.error(), Updater::checksumMismatchText());
  // The downloaded file is deleted on a mismatch, nothing is launched and no exit is requested.
  EXPECT_FALSE(QFile::exists(u.targetFile()));
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(banner.stripShown());
  EXPECT_EQ(banner.stripText(), Updater::checksumMismatchText());
  // The failure stays visible with an enabled Retry action in place of the install action.
  EXPECT_EQ(banner.actionButton()->text(), QStringLiteral("Retry"));
  EXPECT_TRUE(banner.actionButton()->isEnabled());
}

TEST_F(UpdaterTest, ADownloadNameWithParentStepsStaysInTheTemporaryFolder) {
  auto updater = makeUpdater();
  const QByteArray bytes("payload");
  // The served name holds encoded parent steps. The saved installer must still land directly in
  // the temporary folder under its base name.
  UpdaterProbe::offer(*updater, served("..%2F..%2Fescape.exe", bytes, sha256(bytes)));
  await(updater->installNow());
  ASSERT_EQ(launched.size(), 1u);
  // For an .exe the launched program is the downloaded file, so its folder shows where the file
  // was written.
  EXPECT_EQ(QFileInfo(launched[0].program).absolutePath(),
            QFileInfo(temp.path()).absoluteFilePath());
  EXPECT_EQ(QFileInfo(launched[0].program).fileName(), QStringLiteral("kordal-update-escape.exe"));
  EXPECT_FALSE(QFile::exists(QDir(temp.path()).filePath(QStringLiteral("../../escape.exe"))));
}

TEST_F(UpdaterTest, AFailedDownloadRemovesThePartialFile) {
  auto updater = makeUpdater();
  AppRelease release = served("setup.exe", "x", sha256("x"));
  // The download body is removed after the release is built, so the download fails while the offer
  // still looks valid.
  server.withStore([](Json &store) { store.erase("appDownloadBody"); });
  UpdaterProbe::offer(*updater, release);
  await(updater->installNow());
  EXPECT_EQ(updater->stage(), UpdateStage::failed);
  ASSERT_TRUE(updater->error());
  EXPECT_FALSE(updater->error()->isEmpty());
  // A failed download leaves a non-empty error and no partial file at the target path.
  EXPECT_FALSE(QFile::exists(updater->targetFile()));
}

TEST_F(UpdaterTest, TheBannerHidesADismissedOptionalReleaseButNotAMandatoryOne) {
  publish({{"version", "1.3.3"},
           {"notes", " Faster printing "},
           {"downloadUrl", "https://d.example.test/files/setup.exe"},
           {"sha256", "ab"}});
  // The banner starts its periodic check timer when it is built. waitUntil waits for the first
  // check to bring back a release, with no explicit check() call in the test.
  UpdateBanner banner(*state, makeUpdater(), true, 60 * 60 * 1000);
  EXPECT_TRUE(banner.checkTimer()->isActive());
  waitUntil([&] { return banner.updater().release().has_value(); });
  EXPECT_TRUE(banner.stripShown());
  // The strip joins the version and the trimmed notes with " · ".
  EXPECT_EQ(banner.stripText(), QStringLiteral("Kordal 1.3.3 is available · Faster printing"));
  EXPECT_EQ(banner.actionButton()->text(), QStringLiteral("Update now"));
  EXPECT_FALSE(banner.laterButton()->isHidden());
  // "Later" hides an optional release.
  banner.laterButton()->click();
  EXPECT_FALSE(banner.stripShown());

  // A mandatory release of the same version shows the strip again even though it was dismissed,
  // and it hides "Later".
  publish({{"version", "1.3.3"},
           {"mandatory", true},
           {"downloadUrl", "https://d.example.test/files/setup.exe"},
           {"sha256", "ab"}});
  await(banner.updater().check());
  EXPECT_TRUE(banner.stripShown());
  EXPECT_TRUE(banner.laterButton()->isHidden());
}

} // namespace
} // namespace kordal
