#pragma once
// Whether the user has changed a field of a form: typed into a line or text field, chose in a
// drop-down, ticked a box, stepped a number or date or chose a day in a picker. Values the form
// sets itself (its first fill, a fresh read) do not count, so a form filled after it opened is
// still unchanged.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace kordal {

class FormChangeWatch : public QObject {
  Q_OBJECT
public:
  explicit FormChangeWatch(QWidget *root);

  // Looks for fields added under the root since the last look.
  void watch();
  bool hasChanges() const;
  // Counts as a change from a piece that is none of the fields above.
  void noteChange() { _touched = true; }

private:
  void _watchField(QObject *field);

  QPointer<QWidget> _root;
  QSet<QObject *> _watched;
  bool _touched = false;
};

// Counts as a change of the form that holds the widget (a value chosen in a picker the widget
// opened); nothing when no form watches it.
void noteFormChange(QWidget *field);

} // namespace kordal
