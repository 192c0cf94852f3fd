#pragma once
// The "More" page of the shell: one card per module the signed-in user may see, in catalogue
// order; a card opens its module as a full page on the enclosing Navigator.

#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace kordal {

class AppState;

class ModulesScreen : public QWidget {
  Q_OBJECT
public:
  explicit ModulesScreen(AppState &state, QWidget *parent = nullptr);
  // The module ids of the cards, in order.
  QStringList cardIds() const;
  int columns() const { return _columns; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void _build();
  void _placeCards();

  AppState &_state;
  QVBoxLayout *_column = nullptr;
  QWidget *_page = nullptr;
  QGridLayout *_grid = nullptr;
  QList<QWidget *> _cards;
  int _columns = 2;
};

} // namespace kordal
