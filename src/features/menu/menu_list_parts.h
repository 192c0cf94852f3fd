#pragma once
// Pieces the categories and add-ons lists share: the row card of narrow windows, the status
// badge, the form's labelled fields and "Active" box, and the dialog that asks where a deleted
// category's items go.

#include "core/bilingual_text.h"
#include "ui/ui_completion.h"
#include "ui/ui_data_table_logic.h"
#include "ui/ui_list_screen.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class AppState;
class Overlay;
struct CategoryDestination;

// The list fields of the categories and add-ons pages: "<list>-add", "<list>-export" and
// "<list>-empty-add"; a refused create opens the locked form, a refused edit is disabled; the
// rows' name and id; "Are you sure?" over the message.
ListScreen::Fields menuListFields(const QString &itemKey, const QString &listKey,
                                  const QString &listName, const QString &itemName,
                                  const BilingualText &addText, const BilingualText &deleteMessage);
// The write guard of a menu list: "<stem>.create", ".edit" or ".delete" for POST, PUT, DELETE.
std::optional<QString> menuListBlock(AppState &state, const QString &stem, const QString &method,
                                     const QString &path);
// The empty table's Add: a plain primary button keyed key.
std::function<QWidget *()> menuEmptyAdd(const AppState &state, const BilingualText &text,
                                        const QString &key, std::function<void()> onPressed);
// The "name" column (sortable, medium weight) and the "isActive" column with its badge.
AdminColumn menuNameColumn(const AppState &state);
AdminColumn menuStatusColumn(const AppState &state);
// Pushes the authoring page over the screen; true when it closed and the screen still shows.
QCoro::Task<bool> menuOpenAuthoring(QWidget *screen, AppState &state);

// A rounded card (radius 16, a hairline border, padding 16) whose layout is column().
class MenuListCard : public QFrame {
  Q_OBJECT
public:
  explicit MenuListCard(QWidget *parent = nullptr);
  QVBoxLayout *column() const { return _column; }
  // A divider and the actions aligned to the end; nothing without actions.
  void addActions(const QList<QWidget *> &actions);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QVBoxLayout *_column;
};

// "Active" in the success tone or "Inactive" in the muted tone, small, with a dot.
QWidget *menuStatusBadge(const AppState &state, bool active, QWidget *parent = nullptr);

// A field under its label (with a red " *" when required) and, when given, a muted note below.
QWidget *menuFormField(const QString &label, QWidget *field, bool required,
                       const std::optional<QString> &note = std::nullopt,
                       QWidget *parent = nullptr);

// The bordered box (radius 14) with "Active", the note and the switch.
class MenuActiveBox : public QFrame {
  Q_OBJECT
public:
  MenuActiveBox(const AppState &state, const QString &note, const QString &key, bool on,
                QWidget *parent = nullptr);
  QCheckBox *toggle() const { return _toggle; }
  bool isOn() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QCheckBox *_toggle;
};

// The question before a category with items is deleted: the text, the destinations after
// "Uncategorized (created automatically)" ("auto"), Cancel and Delete. Resolves to the chosen
// destination, or none when cancelled or dismissed.
class CategoryMoveDialog : public QWidget {
  Q_OBJECT
public:
  CategoryMoveDialog(AppState &state, const QString &text,
                     const QList<CategoryDestination> &destinations, QWidget *parent = nullptr);
  ~CategoryMoveDialog() override;

  QComboBox *destinationBox() const { return _destination; }
  void dismiss();

  // Opens the dialog (taking ownership) over the context's window.
  static QCoro::Task<std::optional<QString>> ask(QWidget *context, CategoryMoveDialog *dialog);

private:
  void _close(std::optional<QString> destination);

  Completion<std::optional<QString>> _result;
  QPointer<Overlay> _overlay;
  QComboBox *_destination = nullptr;
  QPushButton *_cancel = nullptr;
  QPushButton *_delete = nullptr;
  bool _closed = false;
};

} // namespace kordal
