#pragma once
// Small parts that record form sheets put around their pickers: the clear button beside a
// picker and the line that holds a picker with what follows it.

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QToolButton;
class QWidget;

namespace kordal {

class AppState;
class PickerButton;

// The flat close button that empties a picker: "Clear" as its tooltip and accessible name,
// keyed "<pickerKey>-clear"; a press runs onClear while context exists.
QToolButton *pickerClearButton(const AppState &state, const QString &pickerKey, QObject *context,
                               std::function<void()> onClear);

// The picker at full width, then the widgets after it (its clear button, an icon) xs apart.
QWidget *pickerLine(PickerButton *picker, const QList<QWidget *> &after);

} // namespace kordal
