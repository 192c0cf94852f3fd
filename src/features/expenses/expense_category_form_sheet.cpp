/*
 * Builds and runs the sheet that creates or edits an expense category. ExpenseCategoryFormSheet
 * makes an ExpenseCategoryBody, fills the shared expense sheet parameters with titles and a submit
 * label chosen by edit mode and window width, and routes submission to submitExpenseCategory. That
 * function reads the body's payload, sends it as a POST or PUT, and on success writes the name
 * into a string that saveRecordSheet also holds and answers. The body keeps the slug following the
 * name until the slug is typed into, and the payload derives a slug from the name when the slug
 * field is blank.
 */
#include "features/expenses/expense_category_form_sheet.h"

#include "app_state/app_state.h"
#include "features/expenses/expenses_services.h"
#include "features/expenses/expenses_texts.h"
#include "ui/ui_error_text.h"
#include "ui/ui_form_save.h"
#include "ui/ui_form_sheet.h"
#include "ui/ui_messages.h"
#include "ui/ui_responsive.h"
#include "ui/ui_theme.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace kordal {

namespace {

constexpr auto kExpenseCategoriesPath = "/api/tenant/expense-categories";

// With an id the path addresses one category, so id 12 gives "/api/tenant/expense-categories/12"
// for the PUT; without one it is the collection path used for the POST.
QString expenseCategoryPath(const std::optional<qint64> &id) {
  const QString base = QString::fromLatin1(kExpenseCategoriesPath);
  return id ? base + u'/' + QString::number(*id) : base;
}

// Checks the name, sends the category and answers its name; the message area was taken first.
QCoro::Task<bool> submitExpenseCategory(AppState &state, QPointer<detail::ExpenseCategoryBody> body,
                                        std::optional<qint64> id,
                                        std::shared_ptr<QString> savedName, OperationKey key) {
  // The body is held through a QPointer, so a submit that arrives after the body was destroyed
  // answers false without touching it.
  if (!body) co_return false;
  const Messenger messenger = messengerOf(body);
  const std::optional<Json> payload = body->payload();
  // payload() is empty only when the trimmed name is blank; the snack joins the field's label and
  // the "is required" text.
  if (!payload) {
    showSnackOn(messenger, state.bilingual(ExpensesText::categoryName) + u' ' +
                               state.bilingual(ExpensesText::isRequired));
    co_return false;
  }
  // The name is read before the request is awaited, so the name recorded is the one that was sent
  // even if the field changes meanwhile.
  const QString name = body->trimmedName();
  const bool sent =
      co_await sendRecordWrite(state, expenseCategoryPath(id), *payload,
                               id ? QStringLiteral("PUT") : QStringLiteral("POST"), key, messenger);
  // The shared string stays empty unless the write succeeded; saveRecordSheet reads it as the
  // result.
  if (sent) *savedName = name;
  co_return sent;
}

} // namespace

namespace detail {

ExpenseCategoryBody::ExpenseCategoryBody(AppState &state,
                                         const std::optional<ExpenseCategory> &editing,
                                         QWidget *parent)
    : QWidget(parent), _state(state), _active(editing ? editing->isActive : true),
      _slugEdited(editing.has_value()) {
  _name = new QLineEdit(editing ? editing->name : QString());
  _name->setObjectName(QStringLiteral("expense-category-name"));
  _name->setPlaceholderText(state.bilingual(ExpensesText::categoryNameHint));
  _slug = new QLineEdit(editing ? editing->slug.value_or(QString()) : QString());
  _slug->setObjectName(QStringLiteral("expense-category-slug"));
  _slug->setPlaceholderText(QStringLiteral("utilities"));
  _description = new QPlainTextEdit(editing ? editing->description.value_or(QString()) : QString());
  _description->setObjectName(QStringLiteral("expense-category-description"));
  _description->setPlaceholderText(state.bilingual(ExpensesText::descriptionHint));
  _description->setTabChangesFocus(true);
  // The description box grows from three to five lines of its own font, plus one medium spacing.
  const int line = QFontMetrics(_description->font()).lineSpacing();
  _description->setMinimumHeight(line * 3 + Spacing::md);
  _description->setMaximumHeight(line * 5 + Spacing::md);
  _activeRow = new SwitchRow(
      state.bilingual(ExpensesText::active), state.bilingual(ExpensesText::inactiveNote), _active,
      [this](bool on) {
        _active = on;
        _activeRow->setValue(on);
      },
      QStringLiteral("expense-category-active"));

  // textChanged also fires for the initial text, so a new category's slug follows the name from
  // the start until the slug is edited.
  connect(_name, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (!_slugEdited) _slug->setText(categorySlug(text));
  });
  // textEdited fires only for typing, so the setText in the name handler does not mark the slug as
  // edited.
  connect(_slug, &QLineEdit::textEdited, this, [this] { _slugEdited = true; });

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(FieldGrid::defaultSpacing);
  column->addWidget(
      new ExpenseCategoryField(state.bilingual(ExpensesText::categoryName), _name, true));
  column->addWidget(new ExpenseCategoryField(state.bilingual(ExpensesText::slug), _slug, false,
                                             std::nullopt,
                                             state.bilingual(ExpensesText::slugNote)));
  column->addWidget(
      new ExpenseCategoryField(state.bilingual(ExpensesText::description), _description));
  column->addWidget(_activeRow);
}

QString ExpenseCategoryBody::trimmedName() const { return _name->text().trimmed(); }

std::optional<Json> ExpenseCategoryBody::payload() const {
  const QString name = trimmedName();
  if (name.isEmpty()) return std::nullopt;
  const QString slug = _slug->text().trimmed();
  const QString description = _description->toPlainText().trimmed();
  Json body = Json::object();
  body["name"] = name.toStdString();
  // A blank slug is replaced by one derived from the name, so the payload always carries a slug; a
  // blank description is sent as JSON null.
  body["slug"] = (slug.isEmpty() ? categorySlug(name) : slug).toStdString();
  body["description"] = description.isEmpty() ? Json() : Json(description.toStdString());
  body["isActive"] = _active;
  return body;
}

} // namespace detail

QCoro::Task<std::optional<QString>>
ExpenseCategoryFormSheet(QWidget *context, std::optional<ExpenseCategory> editing,
                         std::optional<QString> lockedMessage, FormDeleteButton::OnDelete onDelete,
                         bool deleteEnabled, AppState &state,
                         std::function<void(const QString &name)> onLateSuccess) {
  std::optional<qint64> id;
  if (editing) id = editing->id;
  // Medium or wider windows get the longer submit labels such as "Update category"; narrower ones
  // get "Update" or "Create".
  const bool wide = isAtLeast(context, WindowSize::medium);
  auto *body = new detail::ExpenseCategoryBody(state, editing);
  FormSheet::Params params = expenseFormParams(
      state, body, id.has_value(), expenseCategoryPath(id), std::move(lockedMessage),
      std::move(onDelete), QStringLiteral("expense-category-form-delete"), deleteEnabled);
  params.title = state.bilingual(editing ? ExpensesText::editCategory : ExpensesText::addCategory);
  params.subtitle = state.bilingual(ExpensesText::categoryFormSubtitle);
  params.submitLabel =
      state.bilingual(editing ? (wide ? ExpensesText::updateCategory : ExpensesText::update)
                              : (wide ? ExpensesText::createCategory : ExpensesText::create));
  // Shared between the submit callback and saveRecordSheet, which reads the name after a
  // successful save.
  auto savedName = std::make_shared<QString>();
  // The state is captured by pointer and the body by QPointer, so each press calls
  // submitExpenseCategory with whatever body is still alive.
  params.onSubmit = [s = &state, held = QPointer<detail::ExpenseCategoryBody>(body), id,
                     savedName](OperationKey key) {
    return submitExpenseCategory(*s, held, id, savedName, key);
  };
  co_return co_await saveRecordSheet(context, std::move(params), body->nameField(), savedName,
                                     std::move(onLateSuccess));
}

} // namespace kordal

#include "moc_expense_category_form_sheet.cpp"
