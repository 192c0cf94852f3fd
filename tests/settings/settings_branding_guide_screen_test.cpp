// The channel guides: their steps kept per tenant and channel, the filled texts, the field rows,
// tips and photo lines of each guide, and the header button that opens the channel's page.
#include "core/startup_log.h"
#include "data/preferences.h"
#include "features/settings/settings_branding_copy_row.h"
#include "features/settings/settings_branding_guide_screen.h"
#include "features/settings/settings_branding_rows.h"
#include "features/settings/settings_form_kit.h"
#include "settings/settings_page_fixture.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QUrl>

namespace kordal {
namespace {

// Takes the place of the browser: QDesktopServices::setUrlHandler calls the slot named "open" for
// each opened URL, and the slot only records it. Q_OBJECT needs the moc include at the end of this
// file.
class BrandingGuideUrlRecorder : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public Q_SLOTS:
  void open(const QUrl &url) { opened << url; }
};

// Looks a guide up by id in brandingGuides(). An unknown id records a non-fatal failure and
// returns the first guide, so the test keeps running and fails later on its own checks.
const BrandingGuide &guideOf(const char *id) {
  for (const BrandingGuide &guide : brandingGuides())
    if (guide.idText() == QLatin1String(id)) return guide;
  ADD_FAILURE() << "no guide " << id;
  return brandingGuides().front();
}

class BrandingGuideTest : public SettingsPageTest {
protected:
  // All five kit keys are filled; single tests clear a key to see its placeholders come out empty.
  BrandKit kit{{"name", "Shapla Kitchen"},
               {"website", "https://shapla.com.bd"},
               {"phone", "01711000000"},
               {"address", "Road 5, Dhanmondi"},
               {"email", "hello@shapla.test"}};

  // Pending events are settled twice before the page is returned, so the test's lookups see the
  // built page.
  BrandingGuideScreen *open(const char *id) {
    auto *page = show(new BrandingGuideScreen(*state, guideOf(id), kit));
    settleEvents(2);
    return page;
  }
  // Step boxes are found by the object name "branding-step-<id>-<position>", with positions
  // counted from 0. A missing position gives null, and the step-counting loop below relies on
  // that.
  QCheckBox *step(const char *id, int position) const {
    return find<QCheckBox>(
        QStringLiteral("branding-step-%1-%2").arg(QLatin1String(id)).arg(position));
  }
  // The preferences key the guide should use: tenant id, then channel id. It matches the page's
  // key only while `admin` has a tenant id.
  QString key(const char *id) const {
    return QStringLiteral("kordal_branding_channel_%1_%2")
        .arg(admin.tenantId.value_or(QString()), QLatin1String(id));
  }
  // An empty optional means the key was never written, which is not the same as a stored empty
  // list.
  std::optional<QStringList> stored(const QString &key) const {
    return state->preferences().stringList(key);
  }
  // Keeps only labels that are visible inside the window and have text, so hidden labels and empty
  // labels are left out.
  QStringList visibleLabels(QWidget *page) const {
    QStringList out;
    for (QLabel *label : page->findChildren<QLabel *>())
      if (label->isVisibleTo(window.get()) && !label->text().isEmpty()) out << label->text();
    return out;
  }
  // findChildren searches recursively, so rows nested in cards are found as well.
  QList<BrandingCopyRow *> copyRows(QWidget *page) const {
    return page->findChildren<BrandingCopyRow *>();
  }
};

// Starting state: the playbook holds {"2"} and the google-business guide holds {"0"}. The checks
// below show that ticking in google-maps changes neither list.
TEST_F(BrandingGuideTest, EachChannelKeepsItsOwnStepsApartFromThePlaybook) {
  const QString playbook = QStringLiteral("kordal_branding_checklist_") + *admin.tenantId;
  state->preferences().setStringList(playbook, {"2"});
  state->preferences().setStringList(key("google-business"), {"0"});
  auto *maps = open("google-maps");
  EXPECT_EQ(maps->channelKey(), key("google-maps"));
  // Ticks are stored in click order, not sorted: clicking 2 and then 0 stores {"2", "0"}.
  step("google-maps", 2)->click();
  step("google-maps", 0)->click();
  EXPECT_EQ(stored(key("google-maps")), (QStringList{"2", "0"}));
  // A second click on 2 unticks it and removes only that entry.
  step("google-maps", 2)->click();
  EXPECT_EQ(stored(key("google-maps")), QStringList{"0"});
  EXPECT_EQ(stored(key("google-business")), QStringList{"0"});
  EXPECT_EQ(stored(playbook), QStringList{"2"});
  // The first page is freed before the second one is opened.
  delete maps;
  // Opened again, the guide reads its own list back.
  auto *business = open("google-business");
  EXPECT_EQ(business->doneSteps(), QList<int>{0});
  EXPECT_TRUE(step("google-business", 0)->isChecked());
  EXPECT_FALSE(step("google-business", 2)->isChecked());
}

// Copies the admin session without a tenant id and installs it through the probe before the page
// is opened.
TEST_F(BrandingGuideTest, WithoutATenantTheStepsGoUnderUnknownTenant) {
  AuthSession session = admin;
  session.tenantId.reset();
  AppStateProbe(*state).setSession(session);
  auto *page = open("facebook");
  EXPECT_EQ(page->channelKey(), "kordal_branding_channel_unknown-tenant_facebook");
  step("facebook", 1)->click();
  EXPECT_EQ(stored(QStringLiteral("kordal_branding_channel_unknown-tenant_facebook")),
            QStringList{"1"});
}

// "y" is not a whole number and is dropped, which leaves positions 5 and 1. That is 2 of 6 steps,
// and 2 × 100 / 6 = 33.3, shown as 33.
TEST_F(BrandingGuideTest, TheChecklistTitleAndBarFollowTheTicks) {
  state->preferences().setStringList(key("google-business"), {"5", "y", "1"});
  auto *page = open("google-business");
  // The progress bar's grandparent is the checklist card, and the card's title carries the count.
  auto *card = qobject_cast<SettingsCard *>(
      find<QProgressBar>("branding-steps-progress-bar")->parentWidget()->parentWidget());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), "Launch checklist · 2 / 6 steps complete");
  EXPECT_EQ(find<QProgressBar>("branding-steps-progress-bar")->value(), 33);
  // Each checkbox sits in a tick row, and the row strikes out the title of a ticked step.
  auto *done = qobject_cast<BrandingTickRow *>(step("google-business", 5)->parentWidget());
  EXPECT_TRUE(done->titleLabel()->font().strikeOut());
  // Clicking 1 unticks it, which leaves {5}: 1 of 6 is 16.7, rounded to 17.
  step("google-business", 1)->click();
  EXPECT_EQ(card->titleLabel()->text(), "Launch checklist · 1 / 6 steps complete");
  EXPECT_EQ(find<QProgressBar>("branding-steps-progress-bar")->value(), 17);
  EXPECT_EQ(page->doneSteps(), QList<int>{5});

  // A write that cannot be stored is logged; the tick stays.
  const QString blocker = folder.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  Preferences broken(blocker + QStringLiteral("/preferences.ini"));
  state->setPreferences(broken);
  // The log length is taken before the click, so the check below proves the failed write added a
  // line.
  const qsizetype logged = StartupLog::instance().lines().size();
  step("google-business", 3)->click();
  EXPECT_TRUE(step("google-business", 3)->isChecked());
  EXPECT_EQ(card->titleLabel()->text(), "Launch checklist · 2 / 6 steps complete");
  EXPECT_GT(StartupLog::instance().lines().size(), logged);
  // The failed write shows no message to the user; it only goes to the startup log.
  EXPECT_TRUE(messages.isEmpty());
  // Puts the fixture's writable preferences back so teardown and later steps can store again.
  state->setPreferences(*preferences);
}

TEST_F(BrandingGuideTest, PlaceholdersAreFilledInStepsTipsAndDescriptions) {
  // With the phone empty, every {phone} is filled with empty text rather than left in the label.
  kit[QStringLiteral("phone")].clear();
  open("whatsapp");
  const QStringList labels = visibleLabels(window.get());
  // The second step's body names the restaurant; the first one's phone vanished.
  EXPECT_TRUE(labels.filter(QStringLiteral("Shapla Kitchen")).size() >= 2);
  for (const QString &label : labels) {
    EXPECT_FALSE(label.contains(QStringLiteral("{name}"))) << label.toStdString();
    EXPECT_FALSE(label.contains(QStringLiteral("{phone}"))) << label.toStdString();
    EXPECT_FALSE(label.contains(QStringLiteral("{website}"))) << label.toStdString();
  }
  // The fifth step names the direct-chat link.
  EXPECT_TRUE(labels.contains(QStringLiteral("Share your wa.me link everywhere")))
      << labels.join(QLatin1Char('\n')).toStdString();

  // Maps each copy row's caption to its full value. The caption is taken to be the first label
  // under the row that is not the value label.
  QMap<QString, QString> rows;
  for (BrandingCopyRow *row : copyRows(window.get())) {
    for (QLabel *label : row->findChildren<QLabel *>()) {
      if (label != row->valueLabel()) {
        rows[label->text()] = row->value();
        break;
      }
    }
  }
  EXPECT_EQ(rows.value("Business name"), "Shapla Kitchen");
  // The WhatsApp "Number" field takes the kit's phone, which was cleared above.
  EXPECT_EQ(rows.value("Number"), "");
  // The English description is filled with the name and website, and its emoji and dash are kept
  // as written.
  EXPECT_EQ(
      rows.value("English"),
      "Welcome to Shapla Kitchen! 🍽️ Thanks for messaging us. See the full menu and order "
      "online: https://shapla.com.bd — or tell us what you'd like and we'll take your order "
      "right here.");
  // The Bengali description is only checked for the filled name and for having no brace left.
  EXPECT_TRUE(rows.value("বাংলা").contains(QStringLiteral("Shapla Kitchen")));
  EXPECT_FALSE(rows.value("বাংলা").contains(QLatin1Char('{')));
}

TEST_F(BrandingGuideTest, EveryGuideShowsItsStepsFieldsTipsAndPhotoLines) {
  // These photo lines should appear in the guides' photo sections in this order. Instagram has its
  // own list.
  const QStringList general{"Square logo", "Storefront & entrance", "8–10 dish photos"};
  const QStringList social{"Square profile logo", "Wide cover photo", "6–10 food photos"};
  const struct {
    const char *id;
    int steps;
    int fields;
    int tips;
    QStringList photos;
  } cases[] = {
      {"google-business", 6, 5, 4, general},
      {"google-maps", 5, 2, 2, general},
      {"facebook", 5, 5, 3, social},
      {"instagram", 5, 3, 2, {"1080 × 1350 feed", "1080 × 1920 story", "Square profile logo"}},
      {"whatsapp", 5, 4, 2, general},
      {"linkedin", 5, 3, 1, social},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    auto *page = open(c.id);
    int steps = 0;
    while (step(c.id, steps)) ++steps;
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(copyRows(page).size(), c.fields + 2); // and the two descriptions
    // The tips card is found by its object name, and each tip inside it is a widget named
    // "branding-tip".
    auto *tips = find<SettingsCard>("branding-tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->findChildren<QWidget *>(QStringLiteral("branding-tip")).size(), c.tips);
    QStringList photos;
    // Photo labels are searched in the whole window, so each page is deleted at the end of its
    // case to keep its lines out of the next count.
    for (QLabel *label : window->findChildren<QLabel *>(QStringLiteral("branding-photo-text")))
      photos << label->text();
    EXPECT_EQ(photos, c.photos);
    delete page;
  }
}

TEST_F(BrandingGuideTest, TheFixedCategoryHasItsOwnBengali) {
  // Switches the app's locale to Bengali and waits for the switch to finish before the guide is
  // built.
  await(state->toggleLocale());
  ASSERT_EQ(state->locale(), "bn");
  auto *page = open("google-business");
  QStringList values;
  for (BrandingCopyRow *row : copyRows(page)) values << row->value();
  // The category field is fixed text with its own Bengali wording and does not come from the kit,
  // so its value changes with the locale.
  EXPECT_TRUE(values.contains(
      QStringLiteral("Restaurant (অথবা Bangladeshi restaurant / Cafe / Fast food restaurant)")));
  EXPECT_TRUE(visibleLabels(page).contains(
      QStringLiteral("সাইনবোর্ডে যেমন আছে ঠিক তেমন — বাড়তি কিওয়ার্ড নয়")));
}

TEST_F(BrandingGuideTest, TheHeaderButtonOpensTheChannelPage) {
  BrandingGuideUrlRecorder recorder;
  // Routes every https URL to the recorder. The handler is removed at the end so later tests open
  // URLs normally.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  for (const BrandingGuide &guide : brandingGuides()) {
    SCOPED_TRACE(guide.id);
    recorder.opened.clear();
    auto *page = open(guide.id);
    // The header button's object name is "branding-cta-" followed by the guide's id.
    press(qPrintable(QStringLiteral("branding-cta-") + guide.idText()));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front().scheme(), "https");
    // Exactly one URL is opened per press: the guide's link unchanged, with no message shown.
    EXPECT_EQ(recorder.opened.front().toString(), QString::fromLatin1(guide.link));
    EXPECT_TRUE(messages.isEmpty());
    delete page;
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

} // namespace
} // namespace kordal

#include "settings_branding_guide_screen_test.moc"
