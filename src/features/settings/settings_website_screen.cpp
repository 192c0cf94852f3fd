/*
 * Edits the storefront website: template, theme and accent, hero and about texts and images,
 * announcement, opening hours, a photo gallery, features and testimonials. Everything is stored as
 * keys of the shared settings map. _apply fills the widgets from a map and keeps _writes() as the
 * baseline. Edits go into member state (_themeId, image URLs, _gallery and the identity-tagged row
 * lists), and content() plus _writes() rebuild the outgoing data from that state. _update
 * reapplies the lock from settingsEditBlock to every control and rebuilds the templates and
 * gallery only when editability flips. save waits for running uploads before sending.
 */
#include "features/settings/settings_website_screen.h"

#include "core/async.h"
#include "data/api_client.h"
#include "data/error_text.h"
#include "features/menu/menu_image_field.h"
#include "features/settings/settings_domains.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "features/settings/settings_page_status.h"
#include "features/settings/settings_store.h"
#include "features/settings/settings_website_templates.h"
#include "features/settings/settings_website_texts.h"
#include "ui/ui_button_text.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_form_fields.h"
#include "ui/ui_network_image.h"
#include "ui/ui_theme.h"
#include "ui/ui_web_address.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace kordal {

namespace {

// At most six features and six testimonials. With six rows the add button is hidden and its click
// handler returns early.
constexpr int kWebsiteRowLimit = 6;

struct WebsiteFieldInfo {
  BilingualText label;
  BilingualText hint;
  int lines = 1;
};

WebsiteFieldInfo websiteFieldInfo(const QString &key) {
  using namespace SettingsWebsiteText;
  // A key that is not listed falls back to the headline label and hint. An entry without a line
  // count gets a single line.
  static const QMap<QString, WebsiteFieldInfo> fields{
      {QStringLiteral("heroTitle"), {headline, headlineHint}},
      {QStringLiteral("heroSubtitle"), {heroSubtitle, heroSubtitleHint, 2}},
      {QStringLiteral("heroCtaText"), {buttonLabel, buttonTextHint}},
      {QStringLiteral("aboutTitle"), {aboutTitle, aboutTitleHint}},
      {QStringLiteral("aboutBody"), {aboutBody, aboutBodyHint, 4}},
      {QStringLiteral("announcement"), {message, messageHint}},
  };
  return fields.value(key, WebsiteFieldInfo{headline, headlineHint});
}

MenuImageValue websiteImageValue(const QString &url) {
  MenuImageValue value;
  // An empty URL leaves the value's url unset, which the image field receives as "no image".
  if (!url.isEmpty()) value.url = url;
  return value;
}

QPushButton *websiteAddButton(AppState &state, const BilingualText &label, const char *key) {
  auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::primary),
                                 buttonText(state.bilingual(label)));
  button->setObjectName(QString::fromLatin1(key));
  // Maximum width keeps the add button at its own size instead of stretching across the card.
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

// A row's fields side by side, its remove button at their foot.
QWidget *websiteRowHead(const QList<QWidget *> &fields, QWidget *remove) {
  auto *head = new QWidget;
  auto *layout = new QHBoxLayout(head);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(Spacing::md);
  for (QWidget *field : fields) layout->addWidget(field, 1);
  // Each field gets stretch 1 and the button gets 0, so the fields share the width. Bottom
  // alignment lines the button up with the inputs rather than their labels.
  layout->addWidget(remove, 0, Qt::AlignBottom);
  return head;
}

// One gallery photo: the picture (a placeholder while there is none, a broken image when it
// failed), square, with a remove button in its top end corner while editable.
class WebsiteGalleryThumb : public QWidget {
public:
  WebsiteGalleryThumb(AppState &state, const QString &entry, int position, bool editable,
                      std::function<void()> onRemove)
      : _url(resolveMediaUrl(entry, state.api().origin())) {
    setObjectName(QStringLiteral("website-gallery-photo-%1").arg(position));
    connect(&NetworkImageCache::shared(), &NetworkImageCache::finished, this,
            [this](const QString &url, QSize) {
              // The cache signals every finished image, so only a match with this thumb's URL
              // triggers a repaint.
              if (_url && url == *_url) update();
            });
    if (editable) {
      _remove = rowActionButton(kitIcon(KitIcon::close, ColorRole::onSurface),
                                QStringLiteral("website-gallery-remove-%1").arg(position),
                                state.bilingual(SettingsWebsiteText::remove), std::move(onRemove));
      // The button is a child placed by hand, not part of a layout, so resizeEvent has to move it.
      _remove->setParent(this);
    }
  }

protected:
  void resizeEvent(QResizeEvent *) override {
    // Keeps the button Spacing::xs in from the top and right edges on each resize.
    if (_remove) _remove->move(width() - _remove->sizeHint().width() - Spacing::xs, Spacing::xs);
  }
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so the antialiased outline
    // stays sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Radius::sm, Radius::sm);
    p.fillPath(shape, themeColor(ColorRole::pageBackground));
    KitIcon icon = KitIcon::imageOutline;
    QPixmap picture;
    if (_url) {
      // The image is requested at device pixels of the longer side. For example, a 120×120 thumb
      // at ratio 2 asks for 240×240, so it stays sharp on high-density screens.
      const int side = int(std::lround(devicePixelRatioF() * std::max(width(), height())));
      const auto lookup = NetworkImageCache::shared().request(*_url, QSize(side, side));
      if (lookup.status == NetworkImageCache::Status::ready) picture = lookup.pixmap;
      // A pending lookup keeps the outline placeholder; only a failed one switches to the
      // broken-image icon.
      if (lookup.status == NetworkImageCache::Status::failed) icon = KitIcon::imageNotSupported;
    }
    p.save();
    p.setClipPath(shape);
    if (!picture.isNull()) {
      // The pixmap is stretched to the whole rect and clipped to the rounded shape set just above.
      p.drawPixmap(rect(), picture);
    } else {
      // The placeholder icon takes 40% of the shorter side, centred. On a 120×120 thumb that is a
      // 48-pixel icon at (36, 36).
      const double side = 0.4 * std::min(width(), height());
      paintKitIcon(p, icon, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                   themeColor(ColorRole::secondaryText));
    }
    p.restore();
    p.setPen(QPen(themeColor(ColorRole::divider), 1));
    p.drawPath(shape);
  }

private:
  std::optional<QString> _url;
  QToolButton *_remove = nullptr;
};

} // namespace

WebsiteSettingsScreen::WebsiteSettingsScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-website"), parent) {
  using namespace SettingsWebsiteText;

  _viewStorefront = new QPushButton(kitIcon(KitIcon::web, ColorRole::primary),
                                    buttonText(state.bilingual(viewStorefront)));
  _viewStorefront->setObjectName(QStringLiteral("website-view-storefront"));
  // Hidden until _loadAddress finds a storefront address; _update then shows it.
  _viewStorefront->setVisible(false);
  connect(_viewStorefront, &QPushButton::clicked, this, [this] { openWebAddress(_address); });

  _buildFrame({.icon = KitIcon::web,
               .title = state.bilingual(title),
               .subtitle = state.bilingual(subtitle),
               .logName = QStringLiteral("Website settings"),
               .skeletonCards = 3,
               .headerActions = {_viewStorefront}});

  // 1. Templates.
  _templateGrid = new WebsiteTileGrid(280, 1, 3, 210);
  auto *templates =
      new SettingsCard(state.bilingual(templatesCard), state.bilingual(templatesCardLine),
                       KitIcon::storefront, {_templateGrid});

  // 2. Theme and accent.
  _themeGrid = new WebsiteTileGrid(260, 1, 3, 76);
  QList<QWidget *> tiles;
  for (const WebsiteThemeMeta &theme : websiteThemes()) {
    auto *tile = new WebsiteThemeTile(state, theme);
    const QString id = theme.idText();
    // Clicks are ignored while editing is blocked. Otherwise the chosen id becomes _themeId and
    // _update marks the selected tile.
    connect(tile, &QAbstractButton::clicked, this, [this, id] {
      if (!editable()) return;
      _themeId = id;
      _update();
    });
    _themeTiles << tile;
    tiles << tile;
  }
  _themeGrid->setTiles(tiles);
  _accentSwatch = new WebsiteGradientBox(QColor(), QColor(), Radius::sm);
  _accentSwatch->setFixedSize(40, 40);
  _accent = new QLineEdit;
  _accent->setObjectName(QStringLiteral("website-accent"));
  _accent->setPlaceholderText(state.bilingual(accentHint));
  // Only typing clears a validation error. textChanged also fires on programmatic setText from
  // _apply or a template, and that only refreshes the swatch and reset button.
  connect(_accent, &QLineEdit::textEdited, this, [this] {
    _accentError.reset();
    _update();
  });
  connect(_accent, &QLineEdit::textChanged, this, [this] { _update(); });
  _accentReset = new QPushButton(buttonText(state.bilingual(reset)));
  _accentReset->setObjectName(QStringLiteral("website-accent-reset"));
  setButtonKind(_accentReset, ButtonKind::text);
  connect(_accentReset, &QPushButton::clicked, this, [this] {
    _accentError.reset();
    _accent->clear();
    _update();
  });
  auto *accentRow = new QWidget;
  auto *accentLayout = new QHBoxLayout(accentRow);
  accentLayout->setContentsMargins(0, 0, 0, 0);
  accentLayout->setSpacing(Spacing::sm);
  accentLayout->addWidget(_accentSwatch);
  accentLayout->addWidget(_accent, 1);
  accentLayout->addWidget(_accentReset);
  _accentField = new SettingsField(state.bilingual(accentColor), accentRow, false, std::nullopt,
                                   state.bilingual(accentHelp));
  auto *theme = new SettingsCard(state.bilingual(themeCard), state.bilingual(themeCardLine),
                                 KitIcon::tune, {_themeGrid, _accentField});

  // 3, 4. Hero and about, side by side on wide windows.
  _heroField = new MenuImageField(state, QStringLiteral("storefront"), MenuImageValue(),
                                  state.bilingual(heroImage));
  _heroField->setObjectName(QStringLiteral("website-heroImage"));
  connect(_heroField, &MenuImageField::changed, this,
          [this](const MenuImageValue &value) { _heroImage = value.url.value_or(QString()); });
  _aboutField = new MenuImageField(state, QStringLiteral("storefront"), MenuImageValue(),
                                   state.bilingual(aboutImage));
  _aboutField->setObjectName(QStringLiteral("website-aboutImage"));
  connect(_aboutField, &MenuImageField::changed, this,
          [this](const MenuImageValue &value) { _aboutImage = value.url.value_or(QString()); });
  // Each text field is registered in _inputs under its key, which is how _text and _setText find
  // it again.
  const auto field = [this](const char *key) { return _textField(QString::fromLatin1(key)); };
  auto *hero = new SettingsCard(
      state.bilingual(heroCard), state.bilingual(heroCardLine), KitIcon::imageOutline,
      {field("heroTitle"), field("heroSubtitle"), field("heroCtaText"), _heroField});
  auto *about = new SettingsCard(state.bilingual(aboutCard), state.bilingual(aboutCardLine),
                                 KitIcon::restaurantMenu,
                                 {field("aboutTitle"), field("aboutBody"), _aboutField});

  // 5. Announcement.
  auto *announcement =
      new SettingsCard(state.bilingual(announcementCard), state.bilingual(announcementCardLine),
                       KitIcon::campaign, {field("announcement")});

  // 6. Opening hours.
  auto *hoursHost = new QWidget;
  _hoursList = new QVBoxLayout(hoursHost);
  _hoursList->setContentsMargins(0, 0, 0, 0);
  _hoursList->setSpacing(Spacing::md);
  _addHours = websiteAddButton(state, addHours, "website-add-hours");
  connect(_addHours, &QPushButton::clicked, this, [this] {
    if (!editable()) return;
    // _nextIdentity gives the new row an id that no other row has, used in its object names and in
    // its edit and remove callbacks.
    _hours.append({_nextIdentity++, WebsiteHour()});
    _buildHours();
    _update();
  });
  auto *hours = new SettingsCard(state.bilingual(hoursCard), state.bilingual(hoursCardLine),
                                 KitIcon::clock, {hoursHost, _addHours});

  // 7. Gallery.
  auto *empty = new QLabel(state.bilingual(noPhotos));
  empty->setObjectName(QStringLiteral("website-gallery-empty"));
  empty->setTextFormat(Qt::PlainText);
  empty->setWordWrap(true);
  setInk(empty, ColorRole::secondaryText);
  _galleryEmpty = empty;
  _galleryGrid = new WebsiteTileGrid(120, 3, 6, 0);
  _galleryField = new MenuImageField(state, QStringLiteral("gallery"), MenuImageValue(),
                                     state.bilingual(addPhotos));
  _galleryField->setObjectName(QStringLiteral("website-gallery-0"));
  // Every finished gallery upload with a URL becomes a new entry. The field itself is then reset
  // in uploadEnded, so it works as an "add another" slot.
  connect(_galleryField, &MenuImageField::changed, this, [this](const MenuImageValue &value) {
    if (!value.url || value.url->isEmpty()) return;
    _gallery.append(*value.url);
    _buildGallery();
  });
  connect(_galleryField, &MenuImageField::uploadEnded, this, [this](bool) {
    _galleryField->setValue(MenuImageValue());
    // The object name follows the photo count, so the next upload slot reads "website-gallery-N"
    // with N photos shown.
    _galleryField->setObjectName(QStringLiteral("website-gallery-%1").arg(_gallery.size()));
  });
  auto *gallery = new SettingsCard(state.bilingual(galleryCard), state.bilingual(galleryCardLine),
                                   KitIcon::addPhoto, {_galleryEmpty, _galleryGrid, _galleryField});

  // 8, 9. Features and testimonials.
  auto *featuresHost = new QWidget;
  _featuresList = new QVBoxLayout(featuresHost);
  _featuresList->setContentsMargins(0, 0, 0, 0);
  _featuresList->setSpacing(Spacing::lg);
  _addFeature = websiteAddButton(state, addFeature, "website-add-feature");
  connect(_addFeature, &QPushButton::clicked, this, [this] {
    if (!editable() || _features.size() >= kWebsiteRowLimit) return;
    _features.append({_nextIdentity++, WebsiteFeature()});
    _buildFeatures();
    _update();
  });
  auto *features =
      new SettingsCard(state.bilingual(featuresCard), state.bilingual(featuresCardLine),
                       KitIcon::star, {featuresHost, _addFeature});
  auto *testimonialsHost = new QWidget;
  _testimonialsList = new QVBoxLayout(testimonialsHost);
  _testimonialsList->setContentsMargins(0, 0, 0, 0);
  _testimonialsList->setSpacing(Spacing::lg);
  _addTestimonial = websiteAddButton(state, addTestimonial, "website-add-testimonial");
  connect(_addTestimonial, &QPushButton::clicked, this, [this] {
    if (!editable() || _testimonials.size() >= kWebsiteRowLimit) return;
    _testimonials.append({_nextIdentity++, WebsiteTestimonial()});
    _buildTestimonials();
    _update();
  });
  auto *testimonials =
      new SettingsCard(state.bilingual(testimonialsCard), state.bilingual(testimonialsCardLine),
                       KitIcon::forum, {testimonialsHost, _addTestimonial});

  // Run once before the first load so the empty label, the grid and the upload field start in a
  // consistent visibility.
  _buildGallery();
  _start(settingsStack({templates, theme, twoColumnCards(this, {hero, about}), announcement, hours,
                        gallery, features, testimonials},
                       Spacing::lg));
  // Fetched independently of the settings load; it only affects the storefront button.
  fireAndForget(_loadAddress(), QStringLiteral("Website storefront address"));
}

QWidget *WebsiteSettingsScreen::route(AppState &state) { return new WebsiteSettingsScreen(state); }

bool WebsiteSettingsScreen::editable() const { return !settingsEditBlock(_state); }

bool WebsiteSettingsScreen::_hasChanges() const {
  // Before the first load succeeds there is no baseline, so nothing counts as changed.
  return _status.loaded && _loadedWrites != _writes();
}

QWidget *WebsiteSettingsScreen::_textField(const QString &key) {
  const WebsiteFieldInfo info = websiteFieldInfo(key);
  QWidget *input = settingsTextInput(info.lines, QString(), _state.bilingual(info.hint));
  // Multi-line inputs get the multi-line input hint, so input methods treat them as text areas.
  if (info.lines > 1) input->setInputMethodHints(Qt::ImhMultiLine);
  input->setObjectName(QStringLiteral("website-") + key);
  _inputs.insert(key, input);
  return new SettingsField(_state.bilingual(info.label), input);
}

QString WebsiteSettingsScreen::_text(const QString &key) const {
  return settingsInputText(_inputs.value(key));
}

void WebsiteSettingsScreen::_setText(const QString &key, const QString &text) {
  setSettingsInputText(_inputs.value(key), text);
}

QWidget *WebsiteSettingsScreen::_rowLine(const QString &key, const QString &text,
                                         const BilingualText &hint,
                                         std::function<void(const QString &)> onEdit, int lines) {
  QWidget *input = settingsTextInput(lines, text, _state.bilingual(hint));
  onSettingsInputEdited(input, this, std::move(onEdit));
  input->setObjectName(key);
  // Rows are rebuilt after a lock may have changed, so each new input takes the current
  // editability at once. _rowInputs lets _update toggle it later.
  input->setEnabled(editable());
  _rowInputs << input;
  return input;
}

QWidget *WebsiteSettingsScreen::_rowRemove(const QString &key, std::function<void()> drop) {
  auto *remove = rowActionButton(kitIcon(KitIcon::bin, ColorRole::error), key,
                                 _state.bilingual(SettingsWebsiteText::remove), [this, drop] {
                                   if (!editable()) return;
                                   drop();
                                   _update();
                                 });
  remove->setEnabled(editable());
  _rowInputs << remove;
  return remove;
}

void WebsiteSettingsScreen::_buildTemplates() {
  QList<QWidget *> cards;
  // Cards take editability when built, which is why _update rebuilds them when it flips.
  const bool canApply = editable();
  for (const WebsiteTemplate &tmpl : websiteTemplates()) {
    auto *card = new WebsiteTemplateCard(_state, tmpl, canApply);
    const QString id = tmpl.idText();
    connect(card, &WebsiteTemplateCard::previewRequested, this, [this, id] {
      fireAndForget(previewTemplate(id), QStringLiteral("Website template preview"));
    });
    connect(card, &WebsiteTemplateCard::applyRequested, this, [this, id] { applyTemplate(id); });
    cards << card;
  }
  _templateGrid->setTiles(cards);
}

void WebsiteSettingsScreen::_buildHours() {
  using namespace SettingsWebsiteText;
  clearLayout(_hoursList);
  // Rows are rebuilt from scratch and keyed by identity, not position. Removing one row leaves the
  // names and callbacks of the other rows valid.
  for (const Row<WebsiteHour> &row : std::as_const(_hours)) {
    const int id = row.identity;
    const QString n = QString::number(id);
    auto *dayInput = _rowLine(QStringLiteral("day-") + n, row.value.day, dayHint,
                              _rowEdit(_hours, id, &WebsiteHour::day));
    auto *timeInput = _rowLine(QStringLiteral("time-") + n, row.value.time, timeHint,
                               _rowEdit(_hours, id, &WebsiteHour::time));
    // Drops the row by its identity, then rebuilds only this list.
    QWidget *remove = _rowRemove(QStringLiteral("website-remove-hour-") + n, [this, id] {
      _dropRow(_hours, id);
      _buildHours();
    });
    _hoursList->addWidget(websiteRowHead({new SettingsField(_state.bilingual(day), dayInput),
                                          new SettingsField(_state.bilingual(time), timeInput)},
                                         remove));
  }
}

void WebsiteSettingsScreen::_buildFeatures() {
  using namespace SettingsWebsiteText;
  clearLayout(_featuresList);
  for (const Row<WebsiteFeature> &row : std::as_const(_features)) {
    const int id = row.identity;
    const QString n = QString::number(id);
    auto *titleInput = _rowLine(QStringLiteral("featureTitle-") + n, row.value.title,
                                featureTitleHint, _rowEdit(_features, id, &WebsiteFeature::title));
    auto *descInput =
        _rowLine(QStringLiteral("featureDesc-") + n, row.value.description, featureDescriptionHint,
                 _rowEdit(_features, id, &WebsiteFeature::description), 2);
    QWidget *remove = _rowRemove(QStringLiteral("website-remove-feature-") + n, [this, id] {
      _dropRow(_features, id);
      _buildFeatures();
    });
    _featuresList->addWidget(settingsStack(
        {websiteRowHead({new SettingsField(_state.bilingual(featureTitle), titleInput)}, remove),
         new SettingsField(_state.bilingual(featureDescription), descInput)}));
  }
}

void WebsiteSettingsScreen::_buildTestimonials() {
  using namespace SettingsWebsiteText;
  clearLayout(_testimonialsList);
  for (const Row<WebsiteTestimonial> &row : std::as_const(_testimonials)) {
    const int id = row.identity;
    const QString n = QString::number(id);
    // Binds the row identity once, so each member pointer yields an edit callback for this
    // testimonial.
    const auto edit = [this, id](QString WebsiteTestimonial::*member) {
      return _rowEdit(_testimonials, id, member);
    };
    auto *nameInput = _rowLine(QStringLiteral("testimonialName-") + n, row.value.name,
                               testimonialNameHint, edit(&WebsiteTestimonial::name));
    auto *roleInput = _rowLine(QStringLiteral("testimonialRole-") + n, row.value.role,
                               testimonialRoleHint, edit(&WebsiteTestimonial::role));
    auto *quoteInput = _rowLine(QStringLiteral("testimonialQuote-") + n, row.value.quote, quoteHint,
                                edit(&WebsiteTestimonial::quote), 2);
    QWidget *remove = _rowRemove(QStringLiteral("website-remove-testimonial-") + n, [this, id] {
      _dropRow(_testimonials, id);
      _buildTestimonials();
    });
    _testimonialsList->addWidget(settingsStack(
        {websiteRowHead({new SettingsField(_state.bilingual(testimonialName), nameInput),
                         new SettingsField(_state.bilingual(testimonialRole), roleInput)},
                        remove),
         new SettingsField(_state.bilingual(quote), quoteInput)}));
  }
}

void WebsiteSettingsScreen::_buildGallery() {
  const bool canEdit = editable();
  QList<QWidget *> thumbs;
  for (int i = 0; i < _gallery.size(); ++i) {
    // The index is captured at build time. The size check guards a click against a list that
    // shrank since, and every removal rebuilds the thumbs with fresh indices.
    thumbs << new WebsiteGalleryThumb(_state, _gallery[i], i, canEdit, [this, i] {
      if (!editable() || i >= _gallery.size()) return;
      _gallery.removeAt(i);
      _buildGallery();
      _galleryField->setObjectName(QStringLiteral("website-gallery-%1").arg(_gallery.size()));
    });
  }
  _galleryGrid->setTiles(thumbs);
  _galleryEmpty->setVisible(_gallery.isEmpty());
  _galleryGrid->setVisible(!_gallery.isEmpty());
  // Without edit rights the upload slot is hidden as well as disabled.
  _galleryField->setVisible(canEdit);
  _galleryField->setEnabled(canEdit);
  // While an upload is running the name is left alone, and uploadEnded renames the field
  // afterwards.
  if (!_galleryField->uploading())
    _galleryField->setObjectName(QStringLiteral("website-gallery-%1").arg(_gallery.size()));
}

// Clears the three row lists but not _nextIdentity, so identities keep increasing across reloads
// and templates and never repeat within the page.
void WebsiteSettingsScreen::_setRows(const WebsiteContent &content) {
  _hours.clear();
  _features.clear();
  _testimonials.clear();
  for (const WebsiteHour &hour : content.hours) _hours.append({_nextIdentity++, hour});
  for (const WebsiteFeature &feature : content.features)
    _features.append({_nextIdentity++, feature});
  for (const WebsiteTestimonial &testimonial : content.testimonials)
    _testimonials.append({_nextIdentity++, testimonial});
  _buildHours();
  _buildFeatures();
  _buildTestimonials();
}

SettingsWrites WebsiteSettingsScreen::_writes() const {
  // The accent is trimmed here and in save, so surrounding spaces never count as a change or get
  // sent.
  return websiteSettingsWrites(_themeId, _accent->text().trimmed(), content());
}

WebsiteContent WebsiteSettingsScreen::content() const {
  WebsiteContent content;
  content.heroTitle = _text(QStringLiteral("heroTitle"));
  content.heroSubtitle = _text(QStringLiteral("heroSubtitle"));
  content.heroImage = _heroImage;
  content.heroCtaText = _text(QStringLiteral("heroCtaText"));
  content.aboutTitle = _text(QStringLiteral("aboutTitle"));
  content.aboutBody = _text(QStringLiteral("aboutBody"));
  content.aboutImage = _aboutImage;
  content.gallery = _gallery;
  // Rows are sent in list order; the identities only exist on this page and are dropped here.
  for (const Row<WebsiteFeature> &row : _features) content.features << row.value;
  for (const Row<WebsiteHour> &row : _hours) content.hours << row.value;
  for (const Row<WebsiteTestimonial> &row : _testimonials) content.testimonials << row.value;
  content.announcement = _text(QStringLiteral("announcement"));
  return content;
}

void WebsiteSettingsScreen::_apply(const SettingsMap &map) {
  const WebsiteContent document = readWebsiteContent(map.value(kStorefrontContentKey));
  // A missing theme key falls back to kDefaultStorefrontTheme, and the stored value is turned into
  // a theme id through themeMetaFor.
  _themeId = themeMetaFor(map.value(kStorefrontThemeKey, kDefaultStorefrontTheme)).idText();
  _accent->setText(map.value(kStorefrontPrimaryKey));
  _setText(QStringLiteral("heroTitle"), document.heroTitle);
  _setText(QStringLiteral("heroSubtitle"), document.heroSubtitle);
  _setText(QStringLiteral("heroCtaText"), document.heroCtaText);
  _setText(QStringLiteral("aboutTitle"), document.aboutTitle);
  _setText(QStringLiteral("aboutBody"), document.aboutBody);
  _setText(QStringLiteral("announcement"), document.announcement);
  _heroImage = document.heroImage;
  _aboutImage = document.aboutImage;
  _heroField->setValue(websiteImageValue(_heroImage));
  _aboutField->setValue(websiteImageValue(_aboutImage));
  _gallery = document.gallery;
  _setRows(document);
  _buildGallery();
  // Taken last, after every widget and member is set, so the page starts with no changes.
  _loadedWrites = _writes();
}

QCoro::Task<> WebsiteSettingsScreen::save() {
  AppState &state = _state;
  // An edit block stops the save before anything is validated.
  if (!_status.maySave(settingsEditBlock(state))) co_return;
  const QString accent = _accent->text().trimmed();
  // An empty accent is allowed. Any other text has to parse as a hex colour, or the save stops
  // with an error under the field.
  if (!accent.isEmpty() && !parseHexColor(accent)) {
    _accentError = state.bilingual(SettingsWebsiteText::accentError);
    _update();
    co_return;
  }
  QPointer<WebsiteSettingsScreen> self(this);
  // Taken before any await, together with the snapshot of theme, accent and content below. Edits
  // made while uploads finish do not change what this save sends.
  SettingsPagePut put = _putTakenNow(state.bilingual(SettingsWebsiteText::saved));
  _accentError.reset();
  _status.saving = true;
  _update();
  const QString themeId = _themeId;
  WebsiteContent document = content();
  // Uploads still running decide the images that are sent, even when the page closes meanwhile.
  const bool heroBusy = _heroField->uploading();
  const bool aboutBusy = _aboutField->uploading();
  const bool galleryBusy = _galleryField->uploading();
  QCoro::Task<MenuImageValue> heroSettled = _heroField->settled();
  QCoro::Task<MenuImageValue> aboutSettled = _aboutField->settled();
  QCoro::Task<MenuImageValue> gallerySettled = _galleryField->settled();
  const MenuImageValue heroValue = co_await std::move(heroSettled);
  const MenuImageValue aboutValue = co_await std::move(aboutSettled);
  const MenuImageValue galleryValue = co_await std::move(gallerySettled);
  if (heroBusy) document.heroImage = heroValue.url.value_or(QString());
  if (aboutBusy) document.aboutImage = aboutValue.url.value_or(QString());
  // A finished gallery upload is added to the snapshot here as well, because the snapshot was
  // taken before the field's changed handler could append it.
  if (galleryBusy && galleryValue.url && !galleryValue.url->isEmpty())
    document.gallery.append(*galleryValue.url);
  // self.data() is null if the page closed during the waits, and the settings put is still sent.
  co_await _putMapAfterWait(self.data(), std::move(put),
                            websiteSettingsWrites(themeId, accent, document));
}

void WebsiteSettingsScreen::applyTemplate(const QString &templateId) {
  if (!editable()) return;
  const WebsiteTemplate *tmpl = nullptr;
  // The loop does not stop at the first match, so with duplicate ids the last template wins. An
  // unknown id changes nothing.
  for (const WebsiteTemplate &candidate : websiteTemplates())
    if (candidate.idText() == templateId) tmpl = &candidate;
  if (!tmpl) return;
  const WebsiteTemplateContent &c = tmpl->content;
  _themeId = QString::fromLatin1(tmpl->themeId);
  _accentError.reset();
  _accent->setText(QString::fromLatin1(tmpl->accent));
  _setText(QStringLiteral("heroTitle"), QString::fromUtf8(c.heroTitle));
  _setText(QStringLiteral("heroSubtitle"), QString::fromUtf8(c.heroSubtitle));
  _setText(QStringLiteral("heroCtaText"), QString::fromUtf8(c.heroCtaText));
  _setText(QStringLiteral("aboutTitle"), QString::fromUtf8(c.aboutTitle));
  _setText(QStringLiteral("aboutBody"), QString::fromUtf8(c.aboutBody));
  _setText(QStringLiteral("announcement"), QString::fromUtf8(c.announcement));
  // Only the three row lists come from the template. Images and gallery stay as they are, because
  // _setRows only rebuilds the row lists.
  WebsiteContent rows;
  rows.features = c.features;
  rows.hours = c.hours;
  rows.testimonials = c.testimonials;
  _setRows(rows);
  _update();
  showSnack(this, _state.bilingual(SettingsWebsiteText::templateApplied));
}

QCoro::Task<> WebsiteSettingsScreen::previewTemplate(QString templateId) {
  QPointer<WebsiteSettingsScreen> self(this);
  const bool applied = co_await showTemplatePreview(this, _state, templateId, editable());
  // Applies only when the preview reports that it was applied and the page still exists.
  if (!self || !applied) co_return;
  applyTemplate(templateId);
}

QCoro::Task<> WebsiteSettingsScreen::_loadAddress() {
  QPointer<WebsiteSettingsScreen> self(this);
  const QString address = co_await loadFreeStoreAddress(_state);
  // An empty answer leaves the storefront button hidden.
  if (!self || address.isEmpty()) co_return;
  _address = address;
  _update();
}

void WebsiteSettingsScreen::_update() {
  const std::optional<QString> lock = settingsEditBlock(_state);
  const bool canEdit = !lock;
  _showStatus(lock);
  _viewStorefront->setVisible(!_address.isEmpty());
  // Template cards and gallery thumbs fix their editability when built, so they are rebuilt only
  // when it flips, not on every update.
  if (_builtEditable != canEdit) {
    _builtEditable = canEdit;
    _buildTemplates();
    _buildGallery();
  }
  for (WebsiteThemeTile *tile : std::as_const(_themeTiles)) {
    tile->setSelected(tile->themeId() == _themeId);
    tile->setEditable(canEdit);
  }
  const QString accent = _accent->text();
  const std::optional<QColor> colour = parseHexColor(accent);
  // Without a valid hex colour the swatch shows the selected theme's first colour.
  const QColor swatch = colour.value_or(QColor::fromRgba(themeMetaFor(_themeId).first));
  _accentSwatch->setColors(swatch, swatch);
  _accent->setEnabled(canEdit);
  _accentReset->setVisible(canEdit && !accent.trimmed().isEmpty());
  _accentField->setError(_accentError);
  for (QWidget *input : std::as_const(_inputs)) input->setEnabled(canEdit);
  // Drops entries whose widgets no longer exist, so the list does not keep growing as rows are
  // rebuilt.
  _rowInputs.removeAll(QPointer<QWidget>());
  for (const QPointer<QWidget> &input : std::as_const(_rowInputs))
    if (input) input->setEnabled(canEdit);
  setEnabledOrDimmed(_heroField, canEdit);
  setEnabledOrDimmed(_aboutField, canEdit);
  _addHours->setEnabled(canEdit);
  _addFeature->setEnabled(canEdit);
  _addTestimonial->setEnabled(canEdit);
  // The buttons are disabled by the lock and hidden at the row limit. The click handlers check
  // both conditions too.
  _addFeature->setVisible(_features.size() < kWebsiteRowLimit);
  _addTestimonial->setVisible(_testimonials.size() < kWebsiteRowLimit);
}

} // namespace kordal

#include "moc_settings_website_screen.cpp"
