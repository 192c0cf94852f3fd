/*
 * Builds the branding playbook screen and fills it from the server and from local preferences. The
 * constructor assembles a scaffold holding a skeleton and a content column: the kit cards slot,
 * the launch checklist, the channel guides and the weekly rhythm. It then starts load, which reads
 * the settings and the domains answer side by side and drops its results if a newer load began or
 * the screen is gone. load rebuilds the kit cards only when nothing failed, and reloads the ticks
 * whenever preferences could be read. Ticks live in preferences under a key derived from the
 * session tenant; each toggle rewrites that list, and a guide row pushes a channel guide carrying
 * the current kit.
 */
#include "features/settings/settings_branding_screen.h"

#include "core/async.h"
#include "core/startup_log.h"
#include "data/app_config.h"
#include "data/error_text.h"
#include "data/preferences.h"
#include "features/settings/settings_branding_copy_row.h"
#include "features/settings/settings_branding_guide_screen.h"
#include "features/settings/settings_branding_rows.h"
#include "features/settings/settings_branding_texts.h"
#include "features/settings/settings_domains.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_store.h"
#include "features/settings/settings_texts.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

QString brandingSessionTenant(const AppState &state) {
  const auto &session = state.sessionHandle();
  // With no session, or no tenant id, the result is an empty QString, so brandKit and checklistKey
  // then work from an empty tenant.
  return session && session->tenantId ? *session->tenantId : QString();
}

// The settings read with its own failure, so the domains read started beside it is awaited too.
struct BrandingSettingsRead {
  SettingsMap settings;
  std::optional<QString> failure;
};
QCoro::Task<BrandingSettingsRead> brandingReadSettings(AppState &state) {
  BrandingSettingsRead read;
  try {
    // On failure, read.settings stays default-constructed and load ignores it, using only the
    // text, which it shows through the scaffold's error.
    read.settings = co_await loadSettingsMap(state);
  } catch (...) {
    read.failure = errorText(std::current_exception());
  }
  co_return read;
}
// Any failure of the domains read is no answer.
QCoro::Task<Json> brandingReadDomains(AppState &state) {
  Json answer;
  try {
    answer = co_await readDomainsAnswer(state);
  } catch (...) {
    // A default Json stands for no answer; load still rebuilds the kit with it when the settings
    // read succeeded.
    answer = Json();
  }
  co_return answer;
}

QLabel *brandingText(const QString &text, TextRole role, bool wrap = true) {
  auto *label = new QLabel(text);
  // Plain text keeps restaurant names and addresses from being read as rich-text markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  setTextRole(label, role);
  return label;
}

// A readiness line of the website card: the label, then "Ready" or "Missing".
QWidget *brandingReadyRow(AppState &state, const BilingualText &label, const QString &value,
                          const QString &key) {
  using namespace SettingsBrandingText;
  auto *line = new QWidget;
  auto *row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(brandingText(state.bilingual(label), TextRole::body, false), 1);
  // Only emptiness is checked, so a value made of spaces still counts as Ready.
  const bool filled = !value.isEmpty();
  auto *badge = new StatusBadge(state.bilingual(filled ? ready : missing),
                                filled ? StatusTone::success : StatusTone::warning, BadgeSize::sm);
  badge->setObjectName(key);
  row->addWidget(badge);
  return line;
}

// A channel of the guides card: icon, title and subtitle, chevron; the whole row opens it.
QPushButton *brandingGuideRow(AppState &state, const BrandingGuide &guide) {
  auto *button = new QPushButton;
  button->setObjectName(QStringLiteral("branding-guide-") + guide.idText());
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setAccessibleName(state.bilingual(guide.title));
  auto *row = new QHBoxLayout(button);
  row->setContentsMargins(Spacing::sm, Spacing::sm, Spacing::sm, Spacing::sm);
  row->setSpacing(Spacing::md);
  auto *icon = new IconSquare(
      brandingGuideIcon(guide.idText()), [] { return themeColor(ColorRole::primary); }, 36, 10,
      0.12, 20);
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);
  auto *title = new KitLabel(state.bilingual(guide.title), TextRole::body);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  texts->addWidget(title);
  auto *subtitle = new KitLabel(state.bilingual(guide.subtitle), TextRole::caption);
  setInk(subtitle, ColorRole::secondaryText);
  texts->addWidget(subtitle);
  row->addLayout(texts, 1);
  auto *chevron = new QLabel;
  chevron->setPixmap(kitIcon(KitIcon::chevronRight, ColorRole::secondaryText).pixmap(20, 20));
  row->addWidget(chevron, 0, Qt::AlignVCenter);
  // Every child ignores the mouse, so presses on the icon, the texts or the chevron reach the
  // button and the whole row emits clicked.
  for (QWidget *child : button->findChildren<QWidget *>())
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  return button;
}

} // namespace

BrandingSettingsScreen::BrandingSettingsScreen(AppState &state, QWidget *parent)
    : QWidget(parent), _state(state) {
  setObjectName(QStringLiteral("settings-branding"));
  // The retry closure holds a QPointer, so a retry after the screen is destroyed does nothing.
  QPointer<BrandingSettingsScreen> self(this);
  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.icon = KitIcon::campaign;
  fields.title = state.bilingual(SettingsText::branding);
  fields.subtitle = state.bilingual(SettingsBrandingText::subtitle);
  fields.onRetry = [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("Branding load"));
  };
  _frame = new SettingsScaffold(std::move(fields));
  _skeleton = settingsFormSkeleton(2);
  _content = new QWidget;
  auto *column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  _kitHolder = new QVBoxLayout;
  _kitHolder->setContentsMargins(0, 0, 0, 0);
  column->addLayout(_kitHolder);
  // The checklist card must be built before _updateChecklist runs, because it creates _progress
  // and the task rows that method writes to.
  column->addWidget(_checklistCard());
  column->addWidget(_guidesCard());
  column->addWidget(_rhythmCard());
  // Both bodies are added; _update shows exactly one of them, the skeleton while _loading is true.
  _frame->addBody(_skeleton);
  _frame->addBody(_content);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);
  // Before load finishes, the kit is built from empty settings and domains, and _loading starts
  // true, so _update shows the skeleton first.
  _rebuildKit();
  _updateChecklist();
  _update();
  fireAndForget(load(), QStringLiteral("Branding load"));
}

// Each call creates a fresh screen, which starts its own load.
QWidget *BrandingSettingsScreen::route(AppState &state) {
  return new BrandingSettingsScreen(state);
}

BrandKit BrandingSettingsScreen::brandKit() const {
  // Recomputed on each call from the latest loaded settings and domains, so a guide opened later
  // gets the newest values.
  return brandKitValues(_settings, _domains, brandingSessionTenant(_state),
                        AppConfig::current().storefrontDomain);
}

QString BrandingSettingsScreen::checklistKey() const {
  return brandingChecklistKey(brandingSessionTenant(_state));
}

QCoro::Task<> BrandingSettingsScreen::load() {
  QPointer<BrandingSettingsScreen> self(this);
  AppState &state = _state;
  // Each call takes a new generation. When an earlier call resumes after a later one began, the
  // check after the awaits drops its results, so a slow first load cannot overwrite a retry.
  const int generation = ++_loadGeneration;
  _loading = true;
  _update();
  // Both reads start together; each catches its own failure.
  QCoro::Task<BrandingSettingsRead> settingsRead = brandingReadSettings(state);
  QCoro::Task<Json> domainsRead = brandingReadDomains(state);
  BrandingSettingsRead settings = co_await std::move(settingsRead);
  Json domains = co_await std::move(domainsRead);
  // The self check comes first, so _loadGeneration is only read while the screen still exists.
  if (!self || generation != _loadGeneration) co_return;
  std::optional<QString> failure = settings.failure;
  std::optional<QStringList> stored;
  bool storedRead = true;
  try {
    // The tick list is read only after both server reads finish, using the key of the tenant
    // current at that moment.
    stored = state.preferences().stringList(checklistKey());
  } catch (...) {
    storedRead = false;
    // A settings failure takes precedence; a preferences error fills the message only when the
    // settings read succeeded.
    if (!failure) failure = errorText(std::current_exception());
  }
  // On any failure, the previous settings, domains and kit cards stay as they were. For example, a
  // failed retry after a good load leaves the old kit visible under the error.
  if (!failure) {
    _settings = std::move(settings.settings);
    _domains = std::move(domains);
    _rebuildKit();
  }
  // The stored ticks are shown whenever they were read, so a tick after a failed settings read
  // never writes over them.
  if (storedRead) {
    _done = readTickedPositions(stored.value_or(QStringList()));
    _updateChecklist();
  }
  // A successful load sets _error to empty, which clears any message from an earlier failure.
  _error = failure;
  _loading = false;
  _update();
}

void BrandingSettingsScreen::toggleChecklistTask(int position) {
  // The rows update before the write, so the tick shows even when storing it fails. The whole list
  // is rewritten each time, not just the changed position.
  _done = toggledPosition(_done, position);
  _updateChecklist();
  try {
    _state.preferences().setStringList(checklistKey(), storedTickedPositions(_done));
  } catch (const std::exception &error) {
    StartupLog::instance().error(QStringLiteral("Branding checklist"), error);
  }
}

void BrandingSettingsScreen::_update() {
  _frame->setLoading(_loading);
  _frame->setError(_error);
  _skeleton->setVisible(_loading);
  _content->setVisible(!_loading);
}

void BrandingSettingsScreen::_rebuildKit() {
  const BrandKit kit = brandKit();
  // The QPointer is null when the old pair was already destroyed, so only a live widget is deleted
  // before its replacement is added.
  if (_kitCards) delete _kitCards.data();
  _kitCards = twoColumnCards(this, {_kitCard(kit), _websiteCard(kit)});
  // _kitHolder is the first layout of the content column, so the rebuilt pair stays above the
  // checklist.
  _kitHolder->addWidget(_kitCards);
}

QWidget *BrandingSettingsScreen::_kitCard(const BrandKit &kit) {
  using namespace SettingsBrandingText;
  AppState &state = _state;
  const int complete = brandKitCompleteness(kit);
  QList<QWidget *> rows{new BrandingProgressRow(state.bilingual(profileComplete), complete,
                                                QStringLiteral("branding-kit-progress"))};
  // labels[i] pairs with kBrandKitKeys[i] by position, so both must name the same fields in the
  // same order. The key also names each row, as branding-kit- plus the key.
  const BilingualText *labels[] = {&restaurantName, &website, &phone, &address, &email};
  for (int i = 0; i < kBrandKitKeys.size(); ++i) {
    auto *row =
        new BrandingCopyRow(state, state.bilingual(*labels[i]), kit.value(kBrandKitKeys[i]));
    row->setObjectName(QStringLiteral("branding-kit-") + kBrandKitKeys[i]);
    rows.append(row);
  }
  // The note appears only below full completeness: 80 shows it and 100 hides it.
  if (complete < 100) {
    QLabel *note = brandingText(state.bilingual(missingNote), TextRole::caption);
    note->setObjectName(QStringLiteral("branding-missing-note"));
    setInk(note, ColorRole::warning);
    rows.append(note);
  }
  auto *card = new SettingsCard(state.bilingual(kitCard), state.bilingual(kitCardLine),
                                KitIcon::verifiedUser, rows);
  card->setObjectName(QStringLiteral("branding-kit-card"));
  return card;
}

QWidget *BrandingSettingsScreen::_websiteCard(const BrandKit &kit) {
  using namespace SettingsBrandingText;
  AppState &state = _state;
  const QString websiteValue = kit.value(QStringLiteral("website"));
  const QString nameValue = kit.value(QStringLiteral("name"));
  const QString addressValue = kit.value(QStringLiteral("address"));
  // An empty name or address falls back to placeholder text in the preview only. The readiness
  // rows below still use the raw values and show Missing.
  const QString shownName = nameValue.isEmpty() ? state.bilingual(yourRestaurant) : nameValue;
  const QString shownAddress = addressValue.isEmpty() ? state.bilingual(yourAddress) : addressValue;

  auto *preview = new QWidget;
  preview->setObjectName(QStringLiteral("branding-search-preview"));
  auto *lines = new QVBoxLayout(preview);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(Spacing::xxs);
  // An empty website shows a made-up address on the storefront domain.
  auto *address = new KitLabel(websiteValue.isEmpty() ? QStringLiteral("https://your-restaurant.") +
                                                            AppConfig::current().storefrontDomain
                                                      : websiteValue,
                               TextRole::caption);
  address->setObjectName(QStringLiteral("branding-preview-address"));
  setInk(address, StatusTone::success);
  lines->addWidget(address);
  QLabel *title = brandingText(shownName + QStringLiteral(" | ") + state.bilingual(orderFoodOnline),
                               TextRole::section);
  title->setObjectName(QStringLiteral("branding-preview-title"));
  // Caps the title at four lines plus a small margin, so a long name cannot stretch the preview.
  title->setMaximumHeight(title->fontMetrics().lineSpacing() * 4 + Spacing::xs);
  setInk(title, StatusTone::info);
  lines->addWidget(title);
  QLabel *snippet =
      brandingText(state.bilingual(previewLine).arg(shownName, shownAddress), TextRole::caption);
  snippet->setObjectName(QStringLiteral("branding-preview-line"));
  setInk(snippet, ColorRole::secondaryText);
  lines->addWidget(snippet);

  QLabel *note = brandingText(state.bilingual(matchNote), TextRole::caption);
  auto *card = new SettingsCard(
      state.bilingual(seoCard), state.bilingual(seoCardLine), KitIcon::search,
      {preview, note,
       brandingReadyRow(state, name, nameValue, QStringLiteral("branding-ready-name")),
       brandingReadyRow(state, SettingsBrandingText::address, addressValue,
                        QStringLiteral("branding-ready-address")),
       brandingReadyRow(state, phone, kit.value(QStringLiteral("phone")),
                        QStringLiteral("branding-ready-phone"))});
  card->setObjectName(QStringLiteral("branding-website-card"));
  return card;
}

QWidget *BrandingSettingsScreen::_checklistCard() {
  using namespace SettingsBrandingText;
  AppState &state = _state;
  _progress = new BrandingProgressRow(state.bilingual(progress), 0,
                                      QStringLiteral("branding-checklist-progress"));
  QList<QWidget *> rows{_progress};
  const auto tasks = brandingChecklistTasks();
  for (int i = 0; i < int(tasks.size()); ++i) {
    auto *row = new BrandingTickRow(
        QStringLiteral("branding-task-%1").arg(i), state.bilingual(tasks[size_t(i)].title),
        state.bilingual(tasks[size_t(i)].text), false, [this, i] { toggleChecklistTask(i); });
    _taskRows.append(row);
    rows.append(row);
  }
  return new SettingsCard(state.bilingual(checklistCard), state.bilingual(checklistCardLine),
                          KitIcon::checkCircle, rows);
}

QWidget *BrandingSettingsScreen::_guidesCard() {
  using namespace SettingsBrandingText;
  AppState &state = _state;
  QList<QWidget *> rows;
  const auto guides = brandingGuides();
  for (int i = 0; i < int(guides.size()); ++i) {
    QPushButton *row = brandingGuideRow(state, guides[size_t(i)]);
    QPointer<BrandingSettingsScreen> self(this);
    // Only the index is captured; _openGuide looks the guide up again and checks the bound.
    connect(row, &QPushButton::clicked, this, [self, i] {
      if (self) fireAndForget(self->_openGuide(i), QStringLiteral("Branding guide"));
    });
    rows.append(row);
  }
  return new SettingsCard(state.bilingual(guidesCard), state.bilingual(guidesCardLine),
                          KitIcon::globe, rows);
}

QWidget *BrandingSettingsScreen::_rhythmCard() {
  using namespace SettingsBrandingText;
  AppState &state = _state;
  QList<QWidget *> rows;
  for (const BrandingRhythmDay &day : brandingWeeklyRhythm()) {
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Spacing::md);
    QLabel *dayLabel = brandingText(state.bilingual(day.day), TextRole::body, false);
    QFont bold = dayLabel->font();
    bold.setBold(true);
    dayLabel->setFont(bold);
    // A minimum width of five wide letters makes the titles of all day rows start at the same x
    // when day names differ in length.
    dayLabel->setMinimumWidth(dayLabel->fontMetrics().horizontalAdvance(QStringLiteral("MMMMM")));
    setInk(dayLabel, ColorRole::warning);
    row->addWidget(dayLabel, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Spacing::xxs);
    texts->addWidget(brandingText(state.bilingual(day.title), TextRole::body));
    QLabel *text = brandingText(state.bilingual(day.text), TextRole::caption);
    setInk(text, ColorRole::secondaryText);
    texts->addWidget(text);
    row->addLayout(texts, 1);
    rows.append(line);
  }
  auto *camera = new QWidget;
  auto *cameraRow = new QHBoxLayout(camera);
  cameraRow->setContentsMargins(0, 0, 0, 0);
  cameraRow->setSpacing(Spacing::sm);
  auto *icon = new QLabel;
  icon->setPixmap(kitIcon(KitIcon::addPhoto, ColorRole::primary).pixmap(18, 18));
  cameraRow->addWidget(icon, 0, Qt::AlignTop);
  cameraRow->addWidget(brandingText(state.bilingual(cameraLine), TextRole::caption), 1);
  rows.append(camera);
  return new SettingsCard(state.bilingual(rhythmCard), state.bilingual(rhythmCardLine),
                          KitIcon::dateRange, rows);
}

void BrandingSettingsScreen::_updateChecklist() {
  // The percentage comes from the count of stored positions against the task count. Each row is
  // ticked exactly when its index is in _done.
  _progress->setPercent(
      checklistProgress(_done.size(), qsizetype(brandingChecklistTasks().size())));
  for (int i = 0; i < _taskRows.size(); ++i) _taskRows[i]->setDone(_done.contains(i));
}

QCoro::Task<> BrandingSettingsScreen::_openGuide(int index) {
  Navigator *navigator = Navigator::of(this);
  const auto guides = brandingGuides();
  // A screen that is not under a Navigator, or an index outside the current guide list, opens
  // nothing.
  if (!navigator || index < 0 || index >= int(guides.size())) co_return;
  // The guide receives a BrandKit copy taken now, so later loads on this screen do not reach a
  // guide that is already open.
  co_await navigator->push(new BrandingGuideScreen(_state, guides[size_t(index)], brandKit()));
}

} // namespace kordal

#include "moc_settings_branding_screen.cpp"
