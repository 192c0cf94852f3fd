#pragma once
// Pieces the categories and add-ons lists share: the row card of narrow windows, the status
// badge, the form's labelled fields and "Active" box, and the dialog that asks where a deleted
// category's items go.

#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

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
