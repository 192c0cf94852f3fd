#include "features/customers/customers_import_sheet.h"

#include "app_state/app_state.h"
#include "core/async.h"
#include "data/export_files.h"
#include "features/customers/customers_texts.h"
#include "features/customers/model/customers_model.h"
#include "ui/ui_button_text.h"
#include "ui/ui_error_text.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_overlay.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kordal {

namespace {

QLabel *importNote(const QString &text, TextRole role, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  setTextRole(label, role);
  setInk(label, ColorRole::secondaryText);
  return label;
}

} // namespace

CustomerImportSheet::CustomerImportSheet(AppState &state, std::function<void()> onLateSuccess,
                                         QWidget *parent)
    : QWidget(parent), _state(state), _onLateSuccess(std::move(onLateSuccess)) {
  setObjectName(QStringLiteral("customers-import"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::lg);
  column->setSpacing(Spacing::md);

  auto *title = new QLabel(state.bilingual(CustomersText::importCustomers), this);
  title->setTextFormat(Qt::PlainText);
  setTextRole(title, TextRole::title);
  column->addWidget(title);
  column->addWidget(
      importNote(state.bilingual(CustomersText::importHelp), TextRole::caption, this));

  auto *pickRow = new QHBoxLayout;
  pickRow->setSpacing(Spacing::sm);
  _pick = new QPushButton(kitIcon(KitIcon::cloudUpload, ColorRole::onSurface),
                          buttonText(state.bilingual(CustomersText::uploadCsv)), this);
  _pick->setObjectName(QStringLiteral("customers-import-pick"));
  setButtonKind(_pick, ButtonKind::outlined);
  pickRow->addWidget(_pick);
  pickRow->addWidget(
      importNote(state.bilingual(CustomersText::orPasteBelow), TextRole::caption, this), 1);
  column->addLayout(pickRow);

  _text = new QPlainTextEdit(this);
  _text->setObjectName(QStringLiteral("customers-import-text"));
  _text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  _text->setPlaceholderText(
      QStringLiteral("name,phone,email\nRahim Uddin,01711000000,rahim@example.com"));
  _text->setTabChangesFocus(true);
  const int line = QFontMetrics(_text->font()).lineSpacing();
  _text->setMinimumHeight(line * 5 + Spacing::md);
  _text->setMaximumHeight(line * 8 + Spacing::md);
  column->addWidget(_text);

  _count = importNote(QString(), TextRole::caption, this);
  _count->setObjectName(QStringLiteral("customers-import-count"));
  column->addWidget(_count);

  auto *actions = new QHBoxLayout;
  actions->setSpacing(Spacing::sm);
  actions->addStretch(1);
  _cancel = new QPushButton(buttonText(state.bilingual(UiText::cancel)), this);
  _cancel->setObjectName(QStringLiteral("customers-import-cancel"));
  setButtonKind(_cancel, ButtonKind::text);
  _import = new QPushButton(kitIcon(KitIcon::cloudUpload, ColorRole::onPrimary), QString(), this);
  _import->setObjectName(QStringLiteral("customers-import-run"));
  setButtonKind(_import, ButtonKind::primary);
  actions->addWidget(_cancel);
  actions->addWidget(_import);
  column->addLayout(actions);

  connect(_pick, &QPushButton::clicked, this,
          [this] { fireAndForget(_pickFile(), QStringLiteral("Customer import pick")); });
  connect(_cancel, &QPushButton::clicked, this, [this] { dismiss(); });
  connect(_import, &QPushButton::clicked, this,
          [this] { fireAndForget(_run(), QStringLiteral("Customer import")); });
  connect(_text, &QPlainTextEdit::textChanged, this, [this] { _refresh(); });
  _refresh();
}

CustomerImportSheet::~CustomerImportSheet() = default;

QString CustomerImportSheet::countText() const {
  return _count->isHidden() ? QString() : _count->text();
}

void CustomerImportSheet::_refresh() {
  const QString content = _text->toPlainText();
  const bool hasText = !content.trimmed().isEmpty();
  _count->setVisible(hasText);
  if (hasText)
    _count->setText(
        _state.bilingual(CustomersText::validRowsDetected).arg(parseCustomerCsv(content).size()));
  _pick->setEnabled(!_busy);
  _cancel->setEnabled(!_busy);
  _import->setEnabled(!_busy && hasText);
  _import->setText(buttonText(_state.bilingual(_busy ? UiText::saving : CustomersText::import)));
}

QCoro::Task<> CustomerImportSheet::_pickFile() {
  if (_busy) co_return;
  QPointer<CustomerImportSheet> self(this);
  AppState &state = _state;
  const Messenger messenger = messengerOf(this);
  const QStringList extensions{QStringLiteral("csv"), QStringLiteral("txt")};
  const std::optional<QString> path =
      co_await pickFileToOpen(this, state.bilingual(CustomersText::uploadCsv), extensions);
  if (!self || !path) co_return;
  QByteArray bytes;
  QString failure;
  try {
    bytes = co_await readPickedFileBytes(*path);
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (!failure.isNull()) {
    showSnackOn(messenger, errorSnackText(state, failure));
    co_return;
  }
  if (!self || _closed) co_return;
  // Malformed sequences become U+FFFD rather than refusing the file.
  _text->setPlainText(QString::fromUtf8(bytes));
}

QCoro::Task<> CustomerImportSheet::_run() {
  if (_busy) co_return;
  QPointer<CustomerImportSheet> self(this);
  AppState &state = _state;
  // Taken now: the result shows after the dialog has gone.
  const Messenger messenger = messengerOf(this);
  const QList<CustomerImportRow> rows = parseCustomerCsv(_text->toPlainText());
  if (rows.isEmpty()) {
    showSnackOn(messenger, state.bilingual(CustomersText::noRowsWithPhone));
    co_return;
  }
  _busy = true;
  _refresh();
  Json reply;
  QString failure;
  OperationKey key = _key;
  try {
    reply = co_await state.sendMutation(QStringLiteral("/api/tenant/customers/import"),
                                        customerImportPayload(rows), QStringLiteral("POST"), key);
    key.settle();
  } catch (...) {
    failure = errorText(std::current_exception());
  }
  if (failure.isNull()) {
    const Json &answer = jsonMapRef(reply);
    showSnackOn(messenger, state.bilingual(CustomersText::importComplete) + QStringLiteral(" · ") +
                               state.bilingual(CustomersText::importCounts)
                                   .arg(jsonInt(jsonAt(answer, "imported")))
                                   .arg(jsonInt(jsonAt(answer, "updated")))
                                   .arg(jsonInt(jsonAt(answer, "skipped"))));
  } else {
    showSnackOn(messenger, errorSnackText(state, failure));
  }
  if (!self) co_return;
  _busy = false;
  if (_closed) {
    // Dismissed while the request ran: the page still reads its list again.
    if (failure.isNull() && _onLateSuccess) _onLateSuccess();
    if (_overlay) _overlay->deleteLater();
    co_return;
  }
  _refresh();
  if (failure.isNull()) _close(true);
}

void CustomerImportSheet::dismiss() { _close(false); }

void CustomerImportSheet::_close(bool imported) {
  if (_closed) return;
  _closed = true;
  _result.settle(imported);
  if (!_overlay) return;
  _overlay->hideLayer();
  if (!_busy) _overlay->deleteLater();
}

QCoro::Task<bool> showCustomerImport(QWidget *context, AppState &state,
                                     std::function<void()> onLateSuccess) {
  if (!context) co_return false;
  auto *sheet = new CustomerImportSheet(state, std::move(onLateSuccess));
  auto *overlay = new Overlay(context, Overlay::Placement::Dialog);
  overlay->setObjectName(QStringLiteral("customers-import-layer"));
  overlay->setMaximumPanelWidth(460);
  overlay->setEdgeMargin(24);
  overlay->panel()->setRadius(20);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(sheet);
  sheet->_overlay = overlay;
  QObject::connect(overlay, &Overlay::dismissRequested, sheet, &CustomerImportSheet::dismiss);
  const Completion<bool> result = sheet->_result;
  overlay->open(sheet->_text);
  co_return co_await result.wait();
}

} // namespace kordal
