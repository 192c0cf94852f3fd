/*
 * Provides the two overlays that follow a sign-in: a bottom sheet listing AppState's restaurant
 * choices, and a dialog that asks for a new restaurant's name. Each is built by a static open that
 * creates the content, places it in an Overlay, stores that overlay and opens it. close hides the
 * layer and schedules its deletion. A sheet row closes the sheet, then hands its tenant id to
 * onPick. The dialog validates the name, runs its Create callback, and closes itself only when
 * that callback reports success.
 */
#include "features/auth/auth_restaurant_sheets.h"

#include "core/async.h"
#include "features/auth/auth_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_overlay.h"
#include "ui/ui_overlay_layer.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

// One restaurant of the sheet: storefront, name over subdomain (or id), chevron.
class ChoiceRow : public QPushButton {
public:
  // The object name ends with the tenant id, so each row can be found by its tenant. The subtitle
  // falls back to the tenant id when no subdomain is known.
  ChoiceRow(const RestaurantChoice &choice, QWidget *parent = nullptr) : QPushButton(parent) {
    setObjectName(QStringLiteral("restaurant-choice-") + choice.tenantId);
    setMinimumHeight(56);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(Spacing::md);
    auto *icon = new QLabel;
    icon->setPixmap(kitIconPixmap(KitIcon::storefront, themeColor(ColorRole::primary), 22,
                                  devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Spacing::xxs);
    auto *name = new QLabel(choice.name);
    name->setTextFormat(Qt::PlainText);
    setKitFont(name, TextSize::bodyLarge, 700);
    auto *sub = new QLabel(choice.subdomain.value_or(choice.tenantId));
    sub->setTextFormat(Qt::PlainText);
    setTextRole(sub, TextRole::caption);
    setInk(sub, ColorRole::secondaryText);
    texts->addWidget(name);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto *chevron = new QLabel;
    chevron->setPixmap(kitIconPixmap(KitIcon::chevronRight, themeColor(ColorRole::secondaryText),
                                     20, devicePixelRatioF()));
    row->addWidget(chevron);
    // Makes the four labels click-through, so every click on the row reaches the button.
    for (QLabel *label : {icon, name, sub, chevron})
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  // Replaces the button's own painting with a rounded primary tint, inset half a pixel: 4 %
  // opacity normally and 10 % under the mouse.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::md, Radius::md);
    painter.fillPath(path, withOpacity(themeColor(ColorRole::primary), underMouse() ? 0.10 : 0.04));
  }
};

// The sheet's drag handle.
class DragHandle : public QWidget {
public:
  // A 40 × 4 pill with corner radius 2, filled with the divider colour.
  DragHandle() { setFixedSize(40, 4); }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(ColorRole::divider));
    painter.drawRoundedRect(rect(), 2, 2);
  }
};

} // namespace

// ---------------------------------------------------------------------------- choice sheet

RestaurantChoiceSheet::RestaurantChoiceSheet(AppState &appState,
                                             std::function<void(QString)> onPick)
    : _onPick(std::move(onPick)) {
  setObjectName(QStringLiteral("restaurant-choice-sheet"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 12, 20, 20);
  layout->setSpacing(10);
  layout->addWidget(new DragHandle, 0, Qt::AlignHCenter);
  auto *title = new QLabel(appState.bilingual(AuthText::chooseRestaurant));
  setKitFont(title, TextSize::titleLarge, 800);
  layout->addWidget(title);
  auto *line = new QLabel(appState.bilingual(AuthText::thisAccountBelongsTo));
  line->setWordWrap(true);
  setInk(line, ColorRole::secondaryText);
  layout->addWidget(line);
  // One row per choice. An empty list leaves only the handle, the title and the line.
  for (const RestaurantChoice &choice : *appState.restaurantChoices()) {
    auto *row = new ChoiceRow(choice, this);
    const QString tenantId = choice.tenantId;
    // The callback is copied before close, because close schedules the overlay's deletion. The
    // sheet is hidden before the pick starts another sign-in.
    connect(row, &QPushButton::clicked, this, [this, tenantId] {
      const auto pick = _onPick;
      close();
      if (pick) pick(tenantId);
    });
    layout->addWidget(row);
  }
}

// The sheet is placed in the overlay's panel, a dismiss request closes it, and the returned
// pointer is usable only until the overlay is deleted.
RestaurantChoiceSheet *RestaurantChoiceSheet::open(QWidget *context, AppState &appState,
                                                   std::function<void(QString)> onPick) {
  auto *sheet = new RestaurantChoiceSheet(appState, std::move(onPick));
  auto *overlay = new Overlay(context, Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("restaurant-choice-layer"));
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(sheet);
  sheet->_overlay = overlay;
  connect(overlay, &Overlay::dismissRequested, sheet, &RestaurantChoiceSheet::close);
  overlay->open();
  return sheet;
}

// _overlay is cleared after the first call, so a second close does nothing.
void RestaurantChoiceSheet::close() {
  if (_overlay) {
    _overlay->hideLayer();
    _overlay->deleteLater();
  }
  _overlay = nullptr;
}

// ---------------------------------------------------------------------------- name dialog

RestaurantNameDialog::RestaurantNameDialog(AppState &appState, Create onCreate)
    : _state(appState), _onCreate(std::move(onCreate)), _dismissible(!appState.busy()) {
  // _dismissible is fixed at construction: a dialog opened while AppState is busy ignores dismiss
  // requests, though Cancel still closes it.
  setObjectName(QStringLiteral("restaurant-name-dialog"));
  AppState &s = _state;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 18);
  layout->setSpacing(Spacing::md);
  auto *title = new QLabel(s.bilingual(AuthText::nameYourRestaurant));
  setKitFont(title, TextSize::titleLarge, 800);
  layout->addWidget(title);

  // With an email in the sign-in profile, the message begins with that email. Without one, a
  // generic prompt is shown.
  const QString email = jsonText(jsonAt(*s.signInProfile(), "email")).trimmed();
  auto *body = new QLabel(email.isEmpty() ? s.bilingual(AuthText::addTheRestaurantName)
                                          : email + s.bilingual(AuthText::afterEmailIsVerified));
  body->setObjectName(QStringLiteral("restaurant-name-message"));
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  layout->addWidget(body);

  auto *label = new QLabel(s.bilingual(AuthText::restaurantName));
  setKitFont(label, TextSize::bodyMedium, 600);
  layout->addWidget(label);
  _field = new QLineEdit;
  _field->setObjectName(QStringLiteral("restaurant-name-field"));
  _field->setPlaceholderText(s.bilingual(AuthText::restaurantNameHint));
  // The same maxLength limits typing and forms the counter's denominator.
  _field->setMaxLength(maxLength);
  _field->addAction(kitIcon(KitIcon::storefront, ColorRole::secondaryText),
                    QLineEdit::LeadingPosition);
  layout->addWidget(_field);
  auto *notes = new QHBoxLayout;
  _error = new QLabel;
  _error->setObjectName(QStringLiteral("restaurant-name-error"));
  _error->setTextFormat(Qt::PlainText);
  setKitFont(_error, TextSize::bodySmall, 600);
  setInk(_error, ColorRole::error);
  _error->hide();
  _counter = new QLabel;
  setTextRole(_counter, TextRole::caption);
  setInk(_counter, ColorRole::secondaryText);
  notes->addWidget(_error, 1);
  notes->addStretch();
  notes->addWidget(_counter);
  layout->addLayout(notes);

  auto *actions = new QHBoxLayout;
  actions->addStretch(1);
  auto *cancel = new QPushButton(s.bilingual(UiText::cancel));
  cancel->setObjectName(QStringLiteral("restaurant-name-cancel"));
  setButtonKind(cancel, ButtonKind::text);
  auto *create = new QPushButton(s.bilingual(AuthText::createRestaurant));
  create->setObjectName(QStringLiteral("restaurant-name-create"));
  setButtonKind(create, ButtonKind::primary);
  actions->addWidget(cancel);
  actions->addWidget(create);
  layout->addLayout(actions);

  connect(cancel, &QPushButton::clicked, this, &RestaurantNameDialog::close);
  connect(create, &QPushButton::clicked, this, &RestaurantNameDialog::_submit);
  connect(_field, &QLineEdit::returnPressed, this, &RestaurantNameDialog::_submit);
  connect(_field, &QLineEdit::textChanged, this, &RestaurantNameDialog::_updateCounter);
  // Fills the counter before any typing, showing "0/" followed by maxLength.
  _updateCounter();
}

// The dialog layer is 440 px wide and gives focus to the name field when it opens.
RestaurantNameDialog *RestaurantNameDialog::open(QWidget *context, AppState &appState,
                                                 Create onCreate) {
  auto *dialog = new RestaurantNameDialog(appState, std::move(onCreate));
  Overlay *overlay =
      dialogLayerHolding(context, dialog, QStringLiteral("restaurant-name-layer"), 440);
  dialog->_overlay = overlay;
  connect(overlay, &Overlay::dismissRequested, dialog, [dialog] {
    if (dialog->_dismissible) dialog->close();
  });
  overlay->open(dialog->_field);
  return dialog;
}

// _closed makes this idempotent and lets _create skip closing a dialog that was cancelled while
// creation ran.
void RestaurantNameDialog::close() {
  if (_closed) return;
  _closed = true;
  if (_overlay) {
    _overlay->hideLayer();
    _overlay->deleteLater();
  }
}

// Counts the untrimmed text, so spaces count toward the limit.
void RestaurantNameDialog::_updateCounter() {
  _counter->setText(QString::number(_field->text().size()) + QLatin1Char('/') +
                    QString::number(maxLength));
}

// The trimmed name needs at least 2 characters: "  A " trims to "A" (1 character) and shows the
// error, while "Ab" is accepted.
void RestaurantNameDialog::_submit() {
  const QString name = _field->text().trimmed();
  if (name.size() < 2) {
    _error->setText(_state.bilingual(AuthText::enterAtLeast2));
    _error->show();
    return;
  }
  _error->hide();
  fireAndForget(_create(name), QStringLiteral("Sign-in"));
}

// The callback is copied, so it outlives a deleted dialog. The dialog closes only if it still
// exists, the creation returned true and no cancel has happened since; a failure leaves it open
// for another try.
QCoro::Task<> RestaurantNameDialog::_create(QString name) {
  QPointer<RestaurantNameDialog> self(this);
  const Create create = _onCreate;
  const bool created = co_await create(name);
  if (self && created && !self->_closed) self->close();
}

} // namespace kordal

#include "moc_auth_restaurant_sheets.cpp"
