#pragma once
// The page that edits the items of a placed order: a title bar and the till in edit mode.
// Pushed on the page stack; it closes with true once the items are saved.

#include "core/json.h"
#include "features/pos/pos_order_edit.h"

#include <QWidget>

#include <memory>

namespace kordal {

class AppState;
class PosScreen;

class PosOrderEditPage : public QWidget {
  Q_OBJECT
public:
  PosOrderEditPage(AppState &appState, std::shared_ptr<PosOrderEdit> edit,
                   QWidget *parent = nullptr);
  PosScreen *screen() const { return _screen; }
  const PosOrderEdit &edit() const { return *_edit; }

private:
  std::shared_ptr<PosOrderEdit> _edit;
  PosScreen *_screen = nullptr;
};

// The edit page of the order; the order is read into a PosOrderEdit once, here.
QWidget *editOrderRoute(AppState &appState, const Json &order);

} // namespace kordal
