/*
 * Runs the custom-domain settings page. The constructor builds an add card that persists between
 * two layouts, and each _update redraws the store, DNS and list cards into those layouts from
 * _address, _serverIp, _rows and _serverSteps. load fills those fields from the cached domains
 * answer. add, verifyDomain and removeDomain each send a row write, report the outcome in a snack
 * and start a fresh load on success. Every coroutine checks a QPointer after its await, because
 * the page may have closed meanwhile. The _adding and _verifyingId fields drive the busy labels
 * and disabled buttons in the redraw.
 */
#include "features/settings/settings_domains_screen.h"

#include "core/async.h"
#include "data/api_client.h"
#include "data/error_text.h"
#include "features/orders/model/orders_model.h"
#include "features/settings/settings_domains.h"
#include "features/settings/settings_domains_texts.h"
#include "features/settings/settings_form_kit.h"
#include "features/settings/settings_guard.h"
#include "ui/ui_button_text.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_confirm_dialog.h"
#include "ui/ui_page_tasks.h"
#include "ui/ui_web_address.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kordal {

namespace {

namespace DT = SettingsDomainsText;

// The cast works by underlying value, not by name, so the enumerators of DomainTone and StatusTone
// have to line up in order.
StatusTone toneOf(DomainTone tone) { return static_cast<StatusTone>(tone); }

// Plain-text format keeps domain names and server error texts from being read as rich text.
QLabel *textLine(const QString &text, TextRole role, QWidget *parent = nullptr) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setTextRole(label, role);
  return label;
}

// The trailing stretch packs the children against the left edge instead of spreading them across
// the row.
QWidget *rowOf(const QList<QWidget *> &children, int spacing = Spacing::sm) {
  auto *host = new QWidget;
  auto *row = new QHBoxLayout(host);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(spacing);
  for (QWidget *child : children) row->addWidget(child);
  row->addStretch(1);
  return host;
}

// The message of a failed add or verify by the answer's status, then " · " and its text.
QString failureText(const AppState &state, std::exception_ptr error,
                    const std::function<std::optional<QString>(int)> &byStatus) {
  // Starts from the generic message. Only an ApiFailure whose status the byStatus table knows
  // replaces it; any other exception keeps it, and the rethrow serves only to test the type. For
  // example, a 409 on add yields the taken text, then " · ", then errorText of that same failure.
  QString head = genericErrorText(state);
  try {
    std::rethrow_exception(error);
  } catch (const ApiFailure &failure) {
    if (failure.statusCode())
      if (const std::optional<QString> text = byStatus(*failure.statusCode())) head = *text;
  } catch (...) {
  }
  return head + QStringLiteral(" · ") + errorText(error);
}

QString addFailureText(const AppState &state, std::exception_ptr error) {
  return failureText(state, error, [&state](int status) -> std::optional<QString> {
    // For a 422, the invalid text, which ends in an open "Try e.g. ", is followed directly by the
    // example domain.
    if (status == 422) return state.bilingual(DT::invalid) + QString::fromLatin1(DT::exampleDomain);
    if (status == 409) return state.bilingual(DT::taken);
    return std::nullopt;
  });
}

QString verifyFailureText(const AppState &state, std::exception_ptr error) {
  return failureText(state, error, [&state](int status) -> std::optional<QString> {
    // On verify, 409 means the DNS does not point here yet and 502 means activation failed. Other
    // statuses keep the generic head.
    if (status == 409) return state.bilingual(DT::dnsNotHere);
    if (status == 502) return state.bilingual(DT::activationFailed);
    return std::nullopt;
  });
}

} // namespace

DomainsScreen::DomainsScreen(AppState &state, QWidget *parent)
    : SettingsPage(state, QStringLiteral("settings-domains"), parent) {
  // With .saves = false the frame offers no Save action; each operation on this page writes on its
  // own.
  _buildFrame({.icon = KitIcon::globe,
               .title = state.bilingual(DT::title),
               .subtitle = state.bilingual(DT::subtitle),
               .logName = QStringLiteral("Domains"),
               .saves = false,
               .skeletonCards = 3});

  _input = new QLineEdit;
  _input->setObjectName(QStringLiteral("domains-input"));
  _input->setPlaceholderText(QString::fromLatin1(DT::exampleDomain));
  _input->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                              Qt::ImhUrlCharactersOnly);
  // Repeats the enable rule from _update so the button follows typing without a full redraw.
  connect(_input, &QLineEdit::textChanged, this, [this] {
    _addButton->setEnabled(!_lock() && !_adding && !_input->text().trimmed().isEmpty());
  });
  connect(_input, &QLineEdit::returnPressed, this, [this] {
    // Enter obeys the button's current state, so it does nothing while locked, while an add is
    // running, or when the field is blank.
    if (_addButton->isEnabled()) fireAndForget(add(), QStringLiteral("Domain add"));
  });
  _addButton = new QPushButton;
  _addButton->setObjectName(QStringLiteral("domains-add"));
  setButtonKind(_addButton, ButtonKind::primary);
  connect(_addButton, &QPushButton::clicked, this,
          [this] { fireAndForget(add(), QStringLiteral("Domain add")); });
  auto *field = new SettingsField(state.bilingual(DT::domain), _input);
  auto *inputRow = new QWidget;
  auto *inputLayout = new QHBoxLayout(inputRow);
  inputLayout->setContentsMargins(0, 0, 0, 0);
  inputLayout->setSpacing(Spacing::md);
  inputLayout->addWidget(field, 1);
  inputLayout->addWidget(_addButton, 0, Qt::AlignBottom);
  _editNote = textLine(state.bilingual(DT::editNote), TextRole::caption);
  _editNote->setObjectName(QStringLiteral("domains-edit-note"));
  _addCard = new SettingsCard(state.bilingual(DT::addCard), state.bilingual(DT::addCardLine),
                              KitIcon::add, {inputRow, _editNote});

  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::lg);
  // _topCards sits above the add card and _cards below it. Only these two layouts are emptied and
  // refilled, so the input and its typed text survive every redraw.
  _topCards = new QVBoxLayout;
  _topCards->setSpacing(Spacing::lg);
  _cards = new QVBoxLayout;
  _cards->setSpacing(Spacing::lg);
  column->addLayout(_topCards);
  column->addWidget(_addCard);
  column->addLayout(_cards);
  _start(body);
}

QWidget *DomainsScreen::route(AppState &state) { return new DomainsScreen(state); }

std::optional<QString> DomainsScreen::_lock() const {
  // The lock is the write-permission check for a POST on the domains path under the edit
  // permission. A value is the reason text to show; nullopt means writes are allowed.
  return settingsWriteBlock(_state, QStringLiteral("POST"), kDomainsPath,
                            QStringLiteral("settings.edit"));
}

bool DomainsScreen::dnsCardVisible() const {
  // Steps returned by the last add keep the card visible even when no row still waits for DNS.
  if (_serverSteps) return true;
  return std::any_of(_rows.begin(), _rows.end(), domainNeedsDns);
}

QCoro::Task<> DomainsScreen::load() {
  QPointer<DomainsScreen> self(this);
  AppState &state = _state;
  // beginLoad hands out a generation number, and a later load bumps it. After the await, a
  // mismatch means this result is stale and is dropped.
  const int generation = _status.beginLoad();
  _update();
  std::optional<QString> failure;
  std::optional<DomainsAnswer> read;
  try {
    read = readDomains(co_await readDomainsAnswer(state));
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  // self becomes null if the page was destroyed during the read, and in that case no member is
  // touched.
  if (!self || generation != _status.loadGeneration) co_return;
  // When the read fails, the previous address, IP and rows stay on screen; endLoad receives the
  // error text and whether data arrived.
  if (read) {
    _address = read->subdomainUrl;
    _serverIp = read->serverIp;
    _rows = read->rows;
  }
  // The domains read keeps no stored-copy flag: the page never counts as a stored copy.
  _status.endLoad(failure, read.has_value(), true);
  _update();
}

QCoro::Task<> DomainsScreen::add() {
  // The _adding test also stops a second add while one is in flight, for example when Enter is
  // pressed twice.
  if (_lock() || _adding) co_return;
  AppState &state = _state;
  QPointer<DomainsScreen> self(this);
  const Messenger host = messengerOf(this);
  const QString name = normalizeDomain(_input->text());
  // Input that normalizes to nothing is refused with a snack before any request is sent.
  if (name.isEmpty()) {
    showSnackOn(host, state.bilingual(DT::emptyInput));
    co_return;
  }
  // Both outcomes below fall through to the reset at the end, so _adding is cleared whether the
  // write succeeds or fails.
  _adding = true;
  _update();
  std::optional<QStringList> steps;
  std::exception_ptr error;
  try {
    Json body = Json::object();
    body["domain"] = name.toStdString();
    const Json answer =
        co_await sendRowWrite(state, kDomainsPath, std::move(body), QStringLiteral("POST"));
    steps = dnsInstructions(answer);
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  if (error) {
    showSnackOn(host, addFailureText(state, error));

  } else {
    _input->clear();
    // This branch runs only without an error, so steps holds a value. An empty list clears
    // _serverSteps, and the DNS card then falls back to its four built-in steps.
    _serverSteps = steps->isEmpty() ? std::nullopt : steps;
    showSnackOn(host, state.bilingual(DT::added));
    // The reload runs as its own task and brings the new row into _rows.
    fireAndForget(load(), QStringLiteral("Domains load"));
  }
  _adding = false;
  _update();
}

QCoro::Task<> DomainsScreen::verifyDomain(DomainRow row) {
  AppState &state = _state;
  QPointer<DomainsScreen> self(this);
  const Messenger host = messengerOf(this);
  // Only one id is held at a time; it marks which tile shows the busy verify button.
  _verifyingId = row.id;
  _update();
  std::exception_ptr error;
  QString message;
  try {
    const Json answer = co_await sendRowWrite(
        state, kDomainsPath + QLatin1Char('/') + row.idText() + QStringLiteral("/verify"),
        std::nullopt, QStringLiteral("POST"));
    // A missing or empty message falls back to the stock "now live" text in the snack below.
    message = jsonText(jsonAt(answer, "message"));
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  if (error) {
    showSnackOn(host, verifyFailureText(state, error));

  } else {
    showSnackOn(host, message.isEmpty() ? state.bilingual(DT::verifiedLive) : message);
    fireAndForget(load(), QStringLiteral("Domains load"));
  }
  _verifyingId.reset();
  _update();
}

QCoro::Task<> DomainsScreen::removeDomain(DomainRow row) {
  AppState &state = _state;
  QPointer<DomainsScreen> self(this);
  const Messenger host = messengerOf(this);
  const QString path = kDomainsPath + QLatin1Char('/') + row.idText();
  std::optional<QString> failure;
  // The delete runs as the confirm dialog's action. The inner coroutine takes state, path and the
  // failure slot as parameters, so its own frame holds them rather than the outer lambda's
  // captures, which live only as long as the lambda object.
  auto action = [&state, path, &failure]() -> QCoro::Task<> {
    return [](AppState &s, QString p, std::optional<QString> &f) -> QCoro::Task<> {
      try {
        co_await sendRowWrite(s, p, std::nullopt, QStringLiteral("DELETE"));
      } catch (...) {
        f = errorText(std::current_exception());
      }
    }(state, path, failure);
  };
  const bool confirmed = co_await showConfirmDialog(this, state, state.bilingual(DT::removeTitle),
                                                    state.bilingual(DT::removeMessage),
                                                    state.bilingual(DT::remove), action);
  if (!self) co_return;
  // A failed delete is reported whatever confirmed says. Success needs both no failure and a
  // confirmation.
  if (failure)
    showSettingsError(host, state, *failure);
  else if (confirmed) {
    showSnackOn(host, state.bilingual(DT::removed));
    fireAndForget(load(), QStringLiteral("Domains load"));
  }
}

void DomainsScreen::_copy(const QString &text, const QString &done) {
  // An empty text means no clipboard write and no snack.
  if (text.isEmpty()) return;
  QApplication::clipboard()->setText(text);
  showSnack(this, done);
}

void DomainsScreen::_update() {
  // The lock is read once per update. The input, the button and the lock note all follow it
  // together with _adding, and the note shows only while locked.
  const std::optional<QString> lock = _lock();
  _showStatus(lock);
  _input->setEnabled(!lock && !_adding);
  _addButton->setEnabled(!lock && !_adding && !_input->text().trimmed().isEmpty());
  _addButton->setText(buttonText(_state.bilingual(_adding ? DT::adding : DT::addDomain)));
  _addButton->setIcon(kitIcon(_adding ? KitIcon::hourglass : KitIcon::add, ColorRole::onPrimary));
  _editNote->setVisible(lock.has_value());
  _drawCards();
}

void DomainsScreen::_drawCards() {
  const bool locked = _lock().has_value();
  // Cards are rebuilt from scratch on every update, so the previous ones are cleared out first to
  // avoid stacking duplicates.
  clearLayout(_topCards);
  clearLayout(_cards);
  _topCards->addWidget(_storeCard());
  if (dnsCardVisible()) _cards->addWidget(_dnsCard());
  _cards->addWidget(_listCard(locked));
}

QWidget *DomainsScreen::_storeCard() {
  QList<QWidget *> line;
  // Without an address the button shows a dash and is disabled, and the copy button is left out.
  auto *address = new QPushButton(buttonText(_address.isEmpty() ? QStringLiteral("—") : _address));
  address->setObjectName(QStringLiteral("domains-subdomain"));
  setButtonKind(address, ButtonKind::text);
  address->setFont(kitFont(TextSize::bodyLarge, 700));
  address->setEnabled(!_address.isEmpty());
  connect(address, &QPushButton::clicked, this, [this] { openWebAddress(_address); });
  line << address;
  if (!_address.isEmpty()) {
    auto *copyButton = new QPushButton(buttonText(_state.bilingual(DT::copy)));
    copyButton->setObjectName(QStringLiteral("domains-copy-address"));
    connect(copyButton, &QPushButton::clicked, this,
            [this] { _copy(_address, _state.bilingual(DT::addressCopied)); });
    line << copyButton;
  }
  return new SettingsCard(
      _state.bilingual(DT::storeCard), _state.bilingual(DT::storeCardLine), KitIcon::storefront,
      {rowOf(line), textLine(_state.bilingual(DT::storeFoot), TextRole::caption)});
}

QWidget *DomainsScreen::_dnsCard() {
  QList<QWidget *> children;
  children << textLine(_state.bilingual(DT::serverIp), TextRole::caption);
  // Both branches use the object name domains-copy-ip, whether the IP slot holds the plain "N/A"
  // line or a copy button.
  if (_serverIp.isEmpty()) {
    auto *none = textLine(_state.bilingual(DT::notAvailable), TextRole::body);
    none->setObjectName(QStringLiteral("domains-copy-ip"));
    children << none;
  } else {
    auto *ip = new QPushButton(buttonText(_serverIp));
    ip->setObjectName(QStringLiteral("domains-copy-ip"));
    ip->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(ip, &QPushButton::clicked, this,
            [this] { _copy(_serverIp, _state.bilingual(DT::ipCopied)); });
    children << rowOf({ip});
  }
  QStringList steps;
  // Steps from the last add answer take priority; otherwise the four built-in steps are listed in
  // order.
  if (_serverSteps)
    steps = *_serverSteps;
  else
    for (const BilingualText *step : {&DT::step1, &DT::step2, &DT::step3, &DT::step4})
      steps << _state.bilingual(*step);
  // Each step gets a 1-based number badge, so the third step shows 3.
  for (int i = 0; i < steps.size(); ++i) {
    auto *number = textLine(QString::number(i + 1), TextRole::caption);
    number->setAlignment(Qt::AlignCenter);
    number->setFixedSize(22, 22);
    number->setObjectName(QStringLiteral("domains-step-number"));
    auto *text = textLine(steps[i], TextRole::body);
    text->setObjectName(QStringLiteral("domains-step"));
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Spacing::sm);
    layout->addWidget(number, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    children << row;
  }
  auto *card = new SettingsCard(_state.bilingual(DT::dnsCard), _state.bilingual(DT::dnsCardLine),
                                KitIcon::settings, children);
  card->setObjectName(QStringLiteral("domains-dns-card"));
  return card;
}

QWidget *DomainsScreen::_listCard(bool locked) {
  QList<QWidget *> children;
  // An empty list shows a two-line empty state instead of tiles.
  if (_rows.isEmpty()) {
    auto *empty = textLine(_state.bilingual(DT::emptyTitle), TextRole::body);
    empty->setFont(kitFont(TextSize::bodyMedium, 700));
    children << empty << textLine(_state.bilingual(DT::emptyLine), TextRole::caption);
  }
  for (const DomainRow &row : _rows) children << _domainTile(row, locked);
  return new SettingsCard(_state.bilingual(DT::listCard), _state.bilingual(DT::listCardLine),
                          KitIcon::globe, children);
}

QWidget *DomainsScreen::_domainTile(const DomainRow &row, bool locked) {
  const QString id = row.idText();
  auto *tile = new QWidget;
  tile->setObjectName(QStringLiteral("domain-") + id);
  auto *column = new QVBoxLayout(tile);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Spacing::xs);

  QList<QWidget *> first;
  // Only active rows become links. The address is computed once and captured by value in the click
  // handler.
  if (row.active()) {
    auto *link = new QPushButton(buttonText(row.domain));
    link->setObjectName(QStringLiteral("domain-open-") + id);
    setButtonKind(link, ButtonKind::text);
    link->setFont(kitFont(TextSize::bodyMedium, 700));
    const QString address = domainWebAddress(row.domain);
    connect(link, &QPushButton::clicked, this, [address] { openWebAddress(address); });
    first << link;
  } else {
    auto *name = textLine(row.domain, TextRole::body);
    name->setFont(kitFont(TextSize::bodyMedium, 700));
    first << name;
  }
  if (row.isPrimary)
    first << new StatusBadge(_state.bilingual(DT::primary), StatusTone::primary, BadgeSize::sm);
  column->addWidget(rowOf(first));

  const DomainBadge status = domainStatusBadge(row.status);
  const DomainBadge ssl = domainSslBadge(row.sslStatus);
  QList<QWidget *> second{
      new StatusBadge(_state.bilingual(status.text), toneOf(status.tone), BadgeSize::sm, true),
      new StatusBadge(_state.bilingual(ssl.text), toneOf(ssl.tone), BadgeSize::sm)};
  // verifiedAt and lastError are optional, and an empty value counts the same as a missing one.
  if (row.verifiedAt && !row.verifiedAt->isEmpty()) {
    auto *stamp =
        textLine(_state.bilingual(DT::verified) + QLatin1Char(' ') + formatStamp(row.verifiedAt),
                 TextRole::caption);
    stamp->setObjectName(QStringLiteral("domain-verified-") + id);
    second << stamp;
  }
  column->addWidget(rowOf(second));
  if (row.lastError && !row.lastError->isEmpty()) {
    auto *error = textLine(*row.lastError, TextRole::caption);
    error->setObjectName(QStringLiteral("domain-error-") + id);
    setInk(error, ColorRole::error);
    column->addWidget(error);
  }
  // Users under the write lock see the tiles without any action row.
  if (!locked) {
    QList<QWidget *> actions;
    if (!row.active()) {
      // Verify is offered only on rows that are not active yet. While this row's verify is
      // running, its button is disabled and shows the busy label.
      const bool busy = _verifyingId && *_verifyingId == row.id;
      auto *verifyButton = new QPushButton(
          kitIcon(busy ? KitIcon::hourglass : KitIcon::refresh, ColorRole::onPrimary),
          buttonText(_state.bilingual(busy ? DT::verifying : DT::verify)));
      verifyButton->setObjectName(QStringLiteral("domain-verify-") + id);
      setButtonKind(verifyButton, ButtonKind::primary);
      verifyButton->setEnabled(!busy);
      connect(verifyButton, &QPushButton::clicked, this,
              [this, row] { fireAndForget(verifyDomain(row), QStringLiteral("Domain verify")); });
      actions << verifyButton;
    }
    auto *removeButton = new QPushButton(kitIcon(KitIcon::bin, ColorRole::error),
                                         buttonText(_state.bilingual(DT::remove)));
    removeButton->setObjectName(QStringLiteral("domain-remove-") + id);
    connect(removeButton, &QPushButton::clicked, this,
            [this, row] { fireAndForget(removeDomain(row), QStringLiteral("Domain remove")); });
    actions << removeButton;
    column->addWidget(rowOf(actions));
  }
  return tile;
}

} // namespace kordal

#include "moc_settings_domains_screen.cpp"
