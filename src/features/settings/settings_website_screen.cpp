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
#include "ui/ui_network_image.h"
#include "ui/ui_theme.h"
#include "ui/ui_web_address.h"

#include <QGraphicsOpacityEffect>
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

constexpr int kWebsiteRowLimit = 6;

struct WebsiteFieldInfo {
  BilingualText label;
  BilingualText hint;
  int lines = 1;
};

WebsiteFieldInfo websiteFieldInfo(const QString &key) {
  using namespace SettingsWebsiteText;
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

std::optional<QString> websiteWriteBlock(const AppState &state) {
  return settingsWriteBlock(state, QStringLiteral("PUT"), kSettingsWritePath,
                            QStringLiteral("settings.edit"));
}

MenuImageValue websiteImageValue(const QString &url) {
  MenuImageValue value;
  if (!url.isEmpty()) value.url = url;
  return value;
}

// Dimmed to 55 % and inert while the page is locked.
void websiteDimImage(MenuImageField *field, bool editable) {
  field->setEnabled(editable);
  if (!editable && !field->graphicsEffect()) {
    auto *dim = new QGraphicsOpacityEffect(field);
    dim->setOpacity(0.55);
    field->setGraphicsEffect(dim);
  } else if (editable && field->graphicsEffect()) {
    field->setGraphicsEffect(nullptr);
  }
}

QPushButton *websiteAddButton(AppState &state, const BilingualText &label, const char *key) {
  auto *button = new QPushButton(kitIcon(KitIcon::add, ColorRole::primary),
                                 buttonText(state.bilingual(label)));
  button->setObjectName(QString::fromLatin1(key));
  button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return button;
}

QWidget *websiteColumn(const QList<QWidget *> &children, int spacing = Spacing::md) {
  auto *host = new QWidget;
  auto *column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  for (QWidget *child : children) column->addWidget(child);
  return host;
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
              if (_url && url == *_url) update();
            });
    if (editable) {
      _remove = rowActionButton(kitIcon(KitIcon::close, ColorRole::onSurface),
                                QStringLiteral("website-gallery-remove-%1").arg(position),
                                state.bilingual(SettingsWebsiteText::remove), std::move(onRemove));
      _remove->setParent(this);
    }
  }

protected:
  void resizeEvent(QResizeEvent *) override {
    if (_remove) _remove->move(width() - _remove->sizeHint().width() - Spacing::xs, Spacing::xs);
  }
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Radius::sm, Radius::sm);
    p.fillPath(shape, themeColor(ColorRole::pageBackground));
    KitIcon icon = KitIcon::imageOutline;
    QPixmap picture;
    if (_url) {
      const int side = int(std::lround(devicePixelRatioF() * std::max(width(), height())));
      const auto lookup = NetworkImageCache::shared().request(*_url, QSize(side, side));
      if (lookup.status == NetworkImageCache::Status::ready) picture = lookup.pixmap;
      if (lookup.status == NetworkImageCache::Status::failed) icon = KitIcon::imageNotSupported;
    }
    p.save();
    p.setClipPath(shape);
    if (!picture.isNull()) {
      p.drawPixmap(rect(), picture);
    } else {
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
    : QWidget(parent), _state(state) {
  using namespace SettingsWebsiteText;
  setObjectName(QStringLiteral("settings-website"));
  QPointer<WebsiteSettingsScreen> self(this);

  _viewStorefront = new QPushButton(kitIcon(KitIcon::web, ColorRole::primary),
                                    buttonText(state.bilingual(viewStorefront)));
  _viewStorefront->setObjectName(QStringLiteral("website-view-storefront"));
  _viewStorefront->setVisible(false);
  connect(_viewStorefront, &QPushButton::clicked, this, [this] { openWebAddress(_address); });

  SettingsScaffold::Fields fields;
  fields.appState = &state;
  fields.icon = KitIcon::web;
  fields.title = state.bilingual(title);
  fields.subtitle = state.bilingual(subtitle);
  fields.onRetry = [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("Website settings load"));
  };
  fields.onSave = [self] {
    if (self) fireAndForget(self->save(), QStringLiteral("Website settings save"));
  };
  fields.hasChanges = [self] {
    return self && self->_status.loaded && self->_loadedWrites != self->_writes();
  };
  fields.headerActions = {_viewStorefront};
  _frame = new SettingsScaffold(std::move(fields));
  _skeleton = settingsFormSkeleton(3);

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
  connect(_galleryField, &MenuImageField::changed, this, [this](const MenuImageValue &value) {
    if (!value.url || value.url->isEmpty()) return;
    _gallery.append(*value.url);
    _buildGallery();
  });
  connect(_galleryField, &MenuImageField::uploadEnded, this, [this](bool) {
    _galleryField->setValue(MenuImageValue());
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

  _body = new QWidget;
  auto *bodyLayout = new QVBoxLayout(_body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(Spacing::lg);
  bodyLayout->addWidget(templates);
  bodyLayout->addWidget(theme);
  bodyLayout->addWidget(twoColumnCards(this, {hero, about}));
  for (QWidget *card : {announcement, hours, gallery, features, testimonials})
    bodyLayout->addWidget(card);
  _frame->addBody(_skeleton);
  _frame->addBody(_body);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(_frame);
  connect(&state, &AppState::changed, this, [this] { _update(); });
  _buildGallery();
  _update();
  fireAndForget(load(), QStringLiteral("Website settings load"));
  fireAndForget(_loadAddress(), QStringLiteral("Website storefront address"));
}

QWidget *WebsiteSettingsScreen::route(AppState &state) { return new WebsiteSettingsScreen(state); }

bool WebsiteSettingsScreen::editable() const { return !websiteWriteBlock(_state); }

QWidget *WebsiteSettingsScreen::_textField(const QString &key) {
  const WebsiteFieldInfo info = websiteFieldInfo(key);
  QWidget *input = nullptr;
  if (info.lines > 1) {
    auto *area = new QPlainTextEdit;
    area->setTabChangesFocus(true);
    area->setPlaceholderText(_state.bilingual(info.hint));
    area->setFixedHeight(area->fontMetrics().lineSpacing() * info.lines + 16);
    area->setInputMethodHints(Qt::ImhMultiLine);
    input = area;
  } else {
    auto *line = new QLineEdit;
    line->setPlaceholderText(_state.bilingual(info.hint));
    input = line;
  }
  input->setObjectName(QStringLiteral("website-") + key);
  _inputs.insert(key, input);
  return new SettingsField(_state.bilingual(info.label), input);
}

QString WebsiteSettingsScreen::_text(const QString &key) const {
  QWidget *input = _inputs.value(key);
  if (auto *line = qobject_cast<QLineEdit *>(input)) return line->text();
  if (auto *area = qobject_cast<QPlainTextEdit *>(input)) return area->toPlainText();
  return QString();
}

void WebsiteSettingsScreen::_setText(const QString &key, const QString &text) {
  QWidget *input = _inputs.value(key);
  if (auto *line = qobject_cast<QLineEdit *>(input)) {
    if (line->text() != text) line->setText(text);
  } else if (auto *area = qobject_cast<QPlainTextEdit *>(input)) {
    if (area->toPlainText() != text) area->setPlainText(text);
  }
}

QWidget *WebsiteSettingsScreen::_rowLine(const QString &key, const QString &text,
                                         const BilingualText &hint,
                                         std::function<void(const QString &)> onEdit, int lines) {
  QWidget *input = nullptr;
  if (lines > 1) {
    auto *area = new QPlainTextEdit(text);
    area->setTabChangesFocus(true);
    area->setPlaceholderText(_state.bilingual(hint));
    area->setFixedHeight(area->fontMetrics().lineSpacing() * lines + 16);
    connect(area, &QPlainTextEdit::textChanged, this,
            [area, onEdit] { onEdit(area->toPlainText()); });
    input = area;
  } else {
    auto *line = new QLineEdit(text);
    line->setPlaceholderText(_state.bilingual(hint));
    connect(line, &QLineEdit::textChanged, this, [onEdit](const QString &t) { onEdit(t); });
    input = line;
  }
  input->setObjectName(key);
  input->setEnabled(editable());
  _rowInputs << input;
  return input;
}

void WebsiteSettingsScreen::_buildTemplates() {
  QList<QWidget *> cards;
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
  for (const Row<WebsiteHour> &row : std::as_const(_hours)) {
    const int id = row.identity;
    const QString n = QString::number(id);
    auto *dayInput =
        _rowLine(QStringLiteral("day-") + n, row.value.day, dayHint, [this, id](const QString &t) {
          for (Row<WebsiteHour> &r : _hours)
            if (r.identity == id) r.value.day = t;
        });
    auto *timeInput = _rowLine(QStringLiteral("time-") + n, row.value.time, timeHint,
                               [this, id](const QString &t) {
                                 for (Row<WebsiteHour> &r : _hours)
                                   if (r.identity == id) r.value.time = t;
                               });
    auto *remove = rowActionButton(kitIcon(KitIcon::bin, ColorRole::error),
                                   QStringLiteral("website-remove-hour-") + n,
                                   _state.bilingual(SettingsWebsiteText::remove), [this, id] {
                                     if (!editable()) return;
                                     for (int i = 0; i < _hours.size(); ++i)
                                       if (_hours[i].identity == id) _hours.removeAt(i--);
                                     _buildHours();
                                     _update();
                                   });
    remove->setEnabled(editable());
    _rowInputs << remove;
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Spacing::md);
    layout->addWidget(new SettingsField(_state.bilingual(day), dayInput), 1);
    layout->addWidget(new SettingsField(_state.bilingual(time), timeInput), 1);
    layout->addWidget(remove, 0, Qt::AlignBottom);
    _hoursList->addWidget(line);
  }
}

void WebsiteSettingsScreen::_buildFeatures() {
  using namespace SettingsWebsiteText;
  clearLayout(_featuresList);
  for (const Row<WebsiteFeature> &row : std::as_const(_features)) {
    const int id = row.identity;
    const QString n = QString::number(id);
    auto *titleInput = _rowLine(QStringLiteral("featureTitle-") + n, row.value.title,
                                featureTitleHint, [this, id](const QString &t) {
                                  for (Row<WebsiteFeature> &r : _features)
                                    if (r.identity == id) r.value.title = t;
                                });
    auto *descInput = _rowLine(
        QStringLiteral("featureDesc-") + n, row.value.description, featureDescriptionHint,
        [this, id](const QString &t) {
          for (Row<WebsiteFeature> &r : _features)
            if (r.identity == id) r.value.description = t;
        },
        2);
    auto *remove = rowActionButton(kitIcon(KitIcon::bin, ColorRole::error),
                                   QStringLiteral("website-remove-feature-") + n,
                                   _state.bilingual(SettingsWebsiteText::remove), [this, id] {
                                     if (!editable()) return;
                                     for (int i = 0; i < _features.size(); ++i)
                                       if (_features[i].identity == id) _features.removeAt(i--);
                                     _buildFeatures();
                                     _update();
                                   });
    remove->setEnabled(editable());
    _rowInputs << remove;
    auto *head = new QWidget;
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(Spacing::md);
    headLayout->addWidget(new SettingsField(_state.bilingual(featureTitle), titleInput), 1);
    headLayout->addWidget(remove, 0, Qt::AlignBottom);
    _featuresList->addWidget(
        websiteColumn({head, new SettingsField(_state.bilingual(featureDescription), descInput)}));
  }
}

void WebsiteSettingsScreen::_buildTestimonials() {
  using namespace SettingsWebsiteText;
  clearLayout(_testimonialsList);
  for (const Row<WebsiteTestimonial> &row : std::as_const(_testimonials)) {
    const int id = row.identity;
    const QString n = QString::number(id);
    const auto edit = [this, id](QString WebsiteTestimonial::*member) {
      return [this, id, member](const QString &t) {
        for (Row<WebsiteTestimonial> &r : _testimonials)
          if (r.identity == id) r.value.*member = t;
      };
    };
    auto *nameInput = _rowLine(QStringLiteral("testimonialName-") + n, row.value.name,
                               testimonialNameHint, edit(&WebsiteTestimonial::name));
    auto *roleInput = _rowLine(QStringLiteral("testimonialRole-") + n, row.value.role,
                               testimonialRoleHint, edit(&WebsiteTestimonial::role));
    auto *quoteInput = _rowLine(QStringLiteral("testimonialQuote-") + n, row.value.quote, quoteHint,
                                edit(&WebsiteTestimonial::quote), 2);
    auto *remove = rowActionButton(kitIcon(KitIcon::bin, ColorRole::error),
                                   QStringLiteral("website-remove-testimonial-") + n,
                                   _state.bilingual(SettingsWebsiteText::remove), [this, id] {
                                     if (!editable()) return;
                                     for (int i = 0; i < _testimonials.size(); ++i)
                                       if (_testimonials[i].identity == id)
                                         _testimonials.removeAt(i--);
                                     _buildTestimonials();
                                     _update();
                                   });
    remove->setEnabled(editable());
    _rowInputs << remove;
    auto *head = new QWidget;
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(Spacing::md);
    headLayout->addWidget(new SettingsField(_state.bilingual(testimonialName), nameInput), 1);
    headLayout->addWidget(new SettingsField(_state.bilingual(testimonialRole), roleInput), 1);
    headLayout->addWidget(remove, 0, Qt::AlignBottom);
    _testimonialsList->addWidget(
        websiteColumn({head, new SettingsField(_state.bilingual(quote), quoteInput)}));
  }
}

void WebsiteSettingsScreen::_buildGallery() {
  const bool canEdit = editable();
  QList<QWidget *> thumbs;
  for (int i = 0; i < _gallery.size(); ++i) {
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
  _galleryField->setVisible(canEdit);
  _galleryField->setEnabled(canEdit);
  if (!_galleryField->uploading())
    _galleryField->setObjectName(QStringLiteral("website-gallery-%1").arg(_gallery.size()));
}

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
  for (const Row<WebsiteFeature> &row : _features) content.features << row.value;
  for (const Row<WebsiteHour> &row : _hours) content.hours << row.value;
  for (const Row<WebsiteTestimonial> &row : _testimonials) content.testimonials << row.value;
  content.announcement = _text(QStringLiteral("announcement"));
  return content;
}

QCoro::Task<> WebsiteSettingsScreen::load() {
  QPointer<WebsiteSettingsScreen> self(this);
  AppState &state = _state;
  const int generation = _status.beginLoad();
  _update();
  const SettingsPageRead read = co_await readSettingsForPage(state);
  if (!self || generation != _status.loadGeneration) co_return;
  if (read.map && !read.failure) {
    const SettingsMap *map = &*read.map;
    const WebsiteContent document = readWebsiteContent(map->value(kStorefrontContentKey));
    _themeId = themeMetaFor(map->value(kStorefrontThemeKey, kDefaultStorefrontTheme)).idText();
    _accent->setText(map->value(kStorefrontPrimaryKey));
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
    _loadedWrites = _writes();
  }
  _status.endLoad(read);
  _update();
}

QCoro::Task<> WebsiteSettingsScreen::save() {
  AppState &state = _state;
  if (!_status.maySave(websiteWriteBlock(state))) co_return;
  const QString accent = _accent->text().trimmed();
  if (!accent.isEmpty() && !parseHexColor(accent)) {
    _accentError = state.bilingual(SettingsWebsiteText::accentError);
    _update();
    co_return;
  }
  QPointer<WebsiteSettingsScreen> self(this);
  const Messenger host = messengerOf(this);
  _accentError.reset();
  _status.saving = true;
  _update();
  const QString themeId = _themeId;
  WebsiteContent document = content();
  // Uploads still running decide the images that are sent.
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
  if (galleryBusy && galleryValue.url && !galleryValue.url->isEmpty())
    document.gallery.append(*galleryValue.url);
  co_await putSettingsForPage(state, host, websiteSettingsWrites(themeId, accent, document),
                              _status.saveKey, state.bilingual(SettingsWebsiteText::saved));
  if (!self) co_return;
  _status.saving = false;
  _update();
}

void WebsiteSettingsScreen::applyTemplate(const QString &templateId) {
  if (!editable()) return;
  const WebsiteTemplate *tmpl = nullptr;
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
  if (!self || !applied) co_return;
  applyTemplate(templateId);
}

QCoro::Task<> WebsiteSettingsScreen::_loadAddress() {
  QPointer<WebsiteSettingsScreen> self(this);
  const QString address = co_await loadFreeStoreAddress(_state);
  if (!self || address.isEmpty()) co_return;
  _address = address;
  _update();
}

void WebsiteSettingsScreen::_update() {
  const std::optional<QString> lock = websiteWriteBlock(_state);
  const bool canEdit = !lock;
  _status.showOn(*_frame, lock);
  _skeleton->setVisible(_status.loading);
  _body->setVisible(!_status.loading);
  _viewStorefront->setVisible(!_address.isEmpty());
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
  const QColor swatch = colour.value_or(QColor::fromRgba(themeMetaFor(_themeId).first));
  _accentSwatch->setColors(swatch, swatch);
  _accent->setEnabled(canEdit);
  _accentReset->setVisible(canEdit && !accent.trimmed().isEmpty());
  _accentField->setError(_accentError);
  for (QWidget *input : std::as_const(_inputs)) input->setEnabled(canEdit);
  _rowInputs.removeAll(QPointer<QWidget>());
  for (const QPointer<QWidget> &input : std::as_const(_rowInputs))
    if (input) input->setEnabled(canEdit);
  websiteDimImage(_heroField, canEdit);
  websiteDimImage(_aboutField, canEdit);
  _addHours->setEnabled(canEdit);
  _addFeature->setEnabled(canEdit);
  _addTestimonial->setEnabled(canEdit);
  _addFeature->setVisible(_features.size() < kWebsiteRowLimit);
  _addTestimonial->setVisible(_testimonials.size() < kWebsiteRowLimit);
}

} // namespace kordal

#include "moc_settings_website_screen.cpp"
