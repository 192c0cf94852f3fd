#pragma once
// The unpaid-bills rail at the left of the till: a narrow strip when collapsed, a panel of the
// open bills when expanded. It holds no state of its own; update() shows the fields handed to
// it and the callbacks carry the taps back to the POS state.

#include "core/json.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kordal {

class AppState;

namespace detail {

struct UnpaidRailFields {
  std::shared_ptr<const Json> bills; // the rows, a list of order maps
  bool loading = true;
  bool open = false;
  std::optional<qint64> pickingId;
  std::optional<qint64> inCartId;
  bool operator==(const UnpaidRailFields &) const = default;
};

class UnpaidRail : public QWidget {
  Q_OBJECT
public:
  explicit UnpaidRail(AppState &appState, QWidget *parent = nullptr);
  ~UnpaidRail() override;

  std::function<void(bool open)> onToggle;
  std::function<void()> onRefresh;
  std::function<void(const Json &row)> onPick;
  // Empty: the rows have no cancel button (the user may not edit orders).
  std::function<void(const Json &row)> onCancel;

  // Shows the fields; rows are rebuilt only when the rows, the pick, the bill in the cart,
  // the cancel offer or the language changed.
  void update(const UnpaidRailFields &fields);
  const UnpaidRailFields &fields() const { return _fields; }
  // How many times the rows have been built.
  int rowBuilds() const { return _rowBuilds; }

private:
  void _rebuildRows();

  struct Parts;
  AppState &_appState;
  UnpaidRailFields _fields;
  std::unique_ptr<Parts> _parts;
  int _rowBuilds = 0;
};

} // namespace detail
} // namespace kordal
