/*
 * Builds a scrolling page for one branding guide, top to bottom: a header slot, a "why" card, a
 * step checklist, copyable field values, the description in both languages, optional tips and
 * photo-readiness lines, with brand-kit placeholders filled in. The header is built once, on the
 * first show, because its back button depends on the `Navigator` found from the widget. Ticked
 * steps are kept as step positions in preferences, under a key made from the session's tenant and
 * the guide id. They are loaded at the end of construction, and each toggle updates `_done`,
 * redraws the checklist and writes the list back.
 */
#include "features/settings/settings_branding_guide_screen.h"

#include "core/startup_log.h"
#include "data/preferences.h"
#include "features/settings/settings_branding_copy_row.h"
#include "features/settings/settings_branding_rows.h"
#include "features/settings/settings_branding_texts.h"
#include "features/settings/settings_form_kit.h"
#include "ui/max_content_width.h"
#include "ui/ui_navigator.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_theme.h"
#include "ui/ui_web_address.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kordal {

namespace {

// A line of the tips or photo cards: a small icon, then the text.
QWidget *brandingIconLine(KitIcon icon, ColorRole ink, const QString &text, const QString &key) {
  auto *line = new QWidget;
  line->setObjectName(key);
  auto *row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::sm);
  auto *mark = new QLabel;
  mark->setPixmap(kitIcon(icon, ink).pixmap(18, 18));
  row->addWidget(mark, 0, Qt::AlignTop);
  auto *label = new QLabel(text);
  label->setObjectName(key + QStringLiteral("-text"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setTextRole(label, TextRole::body);
  row->addWidget(label, 1);
  return line;
}

// Empty when there is no session or the session has no tenant id.
QString brandingTenantOf(const AppState &state) {
  const auto &session = state.sessionHandle();
  return session && session->tenantId ? *session->tenantId : QString();
}

} // namespace

// Maps a guide id to its header icon; any id not listed falls back to the campaign icon.
KitIcon brandingGuideIcon(const QString &guideId) {
  if (guideId == QLatin1String("google-business")) return KitIcon::storefront;
  if (guideId == QLatin1String("google-maps")) return KitIcon::star;
  if (guideId == QLatin1String("facebook")) return KitIcon::people;
  if (guideId == QLatin1String("instagram")) return KitIcon::addPhoto;
  if (guideId == QLatin1String("whatsapp")) return KitIcon::forum;
  if (guideId == QLatin1String("linkedin")) return KitIcon::building;
  return KitIcon::campaign;
}

BrandingGuideScreen::BrandingGuideScreen(AppState &state, const BrandingGuide &guide, BrandKit kit,
                                         QWidget *parent)
    : QWidget(parent), _state(state), _guide(guide), _kit(std::move(kit)) {
  using namespace SettingsBrandingText;
  const QString id = guide.idText();
  setObjectName(QStringLiteral("branding-guide-screen-") + id);
  // Only the exact locale "bn" selects the Bengali form of the field values below.
  const bool bengali = state.locale() == QLatin1String("bn");

  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setSpacing(Spacing::lg);
  // Added first so the header sits at the top, but left empty until `_buildHeader` runs on the
  // first show.
  _headerHolder = new QWidget;
  auto *headerLayout = new QVBoxLayout(_headerHolder);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_headerHolder);

  auto *why = new QLabel(_filled(guide.why));
  why->setObjectName(QStringLiteral("branding-why"));
  why->setTextFormat(Qt::PlainText);
  why->setWordWrap(true);
  setTextRole(why, TextRole::body);
  column->addWidget(
      new SettingsCard(state.bilingual(whyCard), std::nullopt, KitIcon::infoOutline, {why}));

  // The title and percent start blank; `_updateChecklist`, reached through `loadBrandingChecklist`
  // at the end of the constructor, fills them in.
  _progress = new BrandingProgressRow(QString(), 0, QStringLiteral("branding-steps-progress"));
  _checklistCard = new SettingsCard(QString(), std::nullopt, KitIcon::checkCircle, {_progress});
  // Each row's callback captures its index `i`, and that same index is what gets stored, so ticks
  // are tied to step order rather than to step text.
  for (int i = 0; i < int(guide.steps.size()); ++i) {
    const BrandingStep &step = guide.steps[size_t(i)];
    auto *row = new BrandingTickRow(QStringLiteral("branding-step-%1-%2").arg(id).arg(i),
                                    _filled(step.title), _filled(step.body), false,
                                    [this, i] { toggleGuideStep(i); });
    _stepRows.append(row);
    _checklistCard->addChild(row);
  }
  column->addWidget(_checklistCard);

  QList<QWidget *> fieldRows;
  for (const BrandingFieldGuide &field : guide.fields) {
    std::optional<QString> hint;
    // The hint row is added only when the note has text.
    if (hasText(field.note)) hint = state.bilingual(field.note);
    fieldRows.append(new BrandingCopyRow(state, state.bilingual(field.label),
                                         brandingFieldValue(field, _kit, bengali), hint));
  }
  column->addWidget(
      new SettingsCard(state.bilingual(fieldsCard), std::nullopt, KitIcon::tune, fieldRows));

  // Both languages are always shown, whatever the locale, and each has its own copy button.
  column->addWidget(new SettingsCard(
      state.bilingual(descriptionCard), state.bilingual(descriptionCardLine), KitIcon::label,
      {new BrandingCopyRow(state, state.bilingual(english),
                           fillBrandPlaceholders(guide.description.english(), _kit)),
       new BrandingCopyRow(state, state.bilingual(SettingsBrandingText::bengali),
                           fillBrandPlaceholders(guide.description.bengali(), _kit))}));

  // With no tips the whole card is left out, whereas the photo card below is always added.
  if (!guide.tips.empty()) {
    QList<QWidget *> tips;
    for (const BilingualText &tip : guide.tips)
      tips.append(brandingIconLine(KitIcon::checkCircle, ColorRole::secondary, _filled(tip),
                                   QStringLiteral("branding-tip")));
    auto *card = new SettingsCard(state.bilingual(tipsCard), std::nullopt, KitIcon::star, tips);
    card->setObjectName(QStringLiteral("branding-tips"));
    column->addWidget(card);
  }

  QList<QWidget *> photos;
  for (const QString &line : photoReadinessLines(id))
    photos.append(brandingIconLine(KitIcon::imageOutline, ColorRole::primary, line,
                                   QStringLiteral("branding-photo")));
  auto *photoBlock = new SettingsCard(state.bilingual(photoCard), state.bilingual(photoCardLine),
                                      KitIcon::addPhoto, photos);
  photoBlock->setObjectName(QStringLiteral("branding-photos"));
  column->addWidget(photoBlock);
  column->addStretch(1);

  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(new MaxContentWidth(content));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);

  // Runs last so that every step row and `_progress` already exist when `setDone` and `setPercent`
  // are called.
  loadBrandingChecklist();
}

QString BrandingGuideScreen::_filled(const BilingualText &text) const {
  return fillBrandPlaceholders(_state.bilingual(text), _kit);
}

QString BrandingGuideScreen::channelKey() const {
  return brandingChannelKey(brandingTenantOf(_state), _guide.idText());
}

// The `_headerBuilt` flag keeps later shows from adding a second header.
void BrandingGuideScreen::showEvent(QShowEvent *event) {
  if (!_headerBuilt) _buildHeader();
  QWidget::showEvent(event);
}

void BrandingGuideScreen::_buildHeader() {
  _headerBuilt = true;
  auto *cta = new QPushButton(kitIcon(KitIcon::web, ColorRole::onPrimary),
                              _state.bilingual(_guide.ctaLabel));
  cta->setObjectName(QStringLiteral("branding-cta-") + _guide.idText());
  setButtonKind(cta, ButtonKind::primary);
  const QString link = QString::fromLatin1(_guide.link);
  connect(cta, &QPushButton::clicked, this, [link] { openWebAddress(link); });

  PageHeader::Fields header;
  header.title = _state.bilingual(_guide.title);
  header.subtitle = _state.bilingual(_guide.subtitle);
  header.icon = brandingGuideIcon(_guide.idText());
  header.actions = {cta};
  Navigator *navigator = Navigator::of(this);
  // Back is offered only when the navigator can pop. The `QPointer` makes the callback do nothing
  // if the screen has already been deleted.
  if (navigator && navigator->canPop()) {
    QPointer<BrandingGuideScreen> self(this);
    header.onBack = [self] {
      if (!self) return;
      if (Navigator *n = Navigator::of(self)) n->popPage(self);
    };
  }
  _headerHolder->layout()->addWidget(new PageHeader(std::move(header)));
}

// A missing entry and a list that fails to read both end up as no ticks; nothing is written back
// here.
void BrandingGuideScreen::loadBrandingChecklist() {
  QList<int> done;
  try {
    done =
        readTickedPositions(_state.preferences().stringList(channelKey()).value_or(QStringList()));
  } catch (const std::exception &) {
    done.clear(); // an unreadable list is an empty one
  }
  _done = done;
  _updateChecklist();
}

// The screen is updated before the save, so a failed write is only logged, and the tick still
// shows until the screen is rebuilt.
void BrandingGuideScreen::toggleGuideStep(int position) {
  _done = toggledPosition(_done, position);
  _updateChecklist();
  try {
    _state.preferences().setStringList(channelKey(), storedTickedPositions(_done));
  } catch (const std::exception &error) {
    StartupLog::instance().error(QStringLiteral("Branding guide checklist"), error);
  }
}

// For example, with 5 steps and positions {0, 3} ticked, the title reads "<checklist> · 2 / 5
// <complete>", the bar gets `checklistProgress(2, 5)`, and rows 0 and 3 are marked done.
void BrandingGuideScreen::_updateChecklist() {
  using namespace SettingsBrandingText;
  const qsizetype total = qsizetype(_guide.steps.size());
  const qsizetype done = _done.size();
  _checklistCard->titleLabel()->setText(QStringLiteral("%1 · %2 / %3 %4")
                                            .arg(_state.bilingual(launchChecklist))
                                            .arg(done)
                                            .arg(total)
                                            .arg(_state.bilingual(stepsComplete)));
  _progress->setPercent(checklistProgress(done, total));
  for (int i = 0; i < _stepRows.size(); ++i) _stepRows[i]->setDone(_done.contains(i));
}

} // namespace kordal

#include "moc_settings_branding_guide_screen.cpp"
