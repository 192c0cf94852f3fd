#pragma once
// The pieces of the menu authoring page and of its two sheets: the tool card, the notice
// banner, the summary of existing names, the draft list (a model and its view, so a pasted
// file of thousands of rows is cheap to rebuild), the sheet frame, and the sheet presenter.

#include "core/json.h"
#include "features/menu/model/menu_bulk.h"
#include "ui/ui_completion.h"
#include "ui/ui_icons.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QListView;
class QPushButton;
class QToolButton;

namespace kordal {

class AppState;
class KitLabel;
class Overlay;
class Spinner;

// A bulk create of the page over the drafts; onProgress after every status change.
using CreateDrafts =
    std::function<QCoro::Task<BulkResult>(QList<MenuDraft> &drafts, std::function<void()>)>;
// The page's step after every create (reload, summary).
using AfterWrite = std::function<QCoro::Task<>(BulkResult result)>;
using SharedDrafts = std::shared_ptr<QList<MenuDraft>>;

// A card: the icon in the primary colour beside the title, the muted text, the form when
// given, then the actions in a wrap.
class AuthoringToolCard : public QWidget {
  Q_OBJECT
public:
  AuthoringToolCard(KitIcon icon, const QString &title, const QString &text,
                    QList<QWidget *> actions, QWidget *form = nullptr, QWidget *parent = nullptr);
};

// The amber notice with an icon: refusals, load errors, summaries, "No usable rows".
QWidget *authoringBanner(KitIcon icon, const QString &message, const QString &key,
                         QWidget *parent = nullptr);
// The banner's text (for tests and pictures); empty for a null banner.
QString authoringBannerText(const QWidget *banner);

// "<title> · <count>" over chips of the first 60 non-empty names and "+<rest>", or
// "Nothing yet.".
class ExistingSummary : public QWidget {
  Q_OBJECT
public:
  static constexpr int maxChips = 60;
  ExistingSummary(AppState &state, const QString &title, const QString &key,
                  QWidget *parent = nullptr);
  void setNames(const QStringList &names);
  QString heading() const;
  QStringList chipTexts() const;
  bool showsNothingYet() const;

private:
  AppState &_state;
  QString _title;
  KitLabel *_heading = nullptr;
  QWidget *_chips = nullptr;
  KitLabel *_empty = nullptr;
};

// The drafts as list rows: name, subtitle (category, "৳" price, code, description), the
// selected flag as check state, the status.
class DraftReviewModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum Role { subtitleRole = Qt::UserRole + 1, statusRole };
  explicit DraftReviewModel(QObject *parent = nullptr);
  // Replaces the list; a reset, no row-by-row work.
  void setDrafts(SharedDrafts drafts);
  // After the drafts changed in place (statuses, ticks).
  void refreshAll();
  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
  SharedDrafts _drafts;
};

// The subtitle of a draft's row: the non-empty parts joined with " · ".
QString draftSubtitle(const MenuDraft &draft);

// One dense checkbox row per draft; a click on a row toggles it while enabled.
class DraftReview : public QWidget {
  Q_OBJECT
public:
  using OnToggle = std::function<void(int row, bool selected)>;
  DraftReview(OnToggle onToggle, QWidget *parent = nullptr);
  void setDrafts(SharedDrafts drafts);
  void refresh();
  void setReviewEnabled(bool enabled);
  bool reviewEnabled() const { return _enabled; }
  QListView *view() const { return _view; }
  DraftReviewModel *model() const { return _model; }
  // A click on the row, as the user makes it.
  void toggleRow(int row);

private:
  DraftReviewModel *_model = nullptr;
  QListView *_view = nullptr;
  SharedDrafts _drafts;
  OnToggle _onToggle;
  bool _enabled = true;
};

// The frame of both sheets: a title bar (back button when given, title, close), the body, and
// with drafts a bottom bar ("Select all"/"Clear all", "Create <n>").
class SheetFrame : public QWidget {
  Q_OBJECT
public:
  struct Fields {
    QString title;
    int drafts = 0;
    int selected = 0;
    bool busy = false;
    bool hasBack = false;
    bool canSelectAll = false;
  };
  SheetFrame(AppState &state, QWidget *body, QWidget *parent = nullptr);
  void update(const Fields &fields);
  std::function<void()> onClose;
  std::function<void()> onBack;
  std::function<void(bool)> onSelectAll;
  std::function<void()> onCreate;

  QToolButton *closeButton() const { return _close; }
  QToolButton *backButton() const { return _back; }
  QPushButton *selectAllButton() const { return _selectAll; }
  QPushButton *createButton() const { return _create; }
  QString title() const;

private:
  AppState &_state;
  Fields _fields;
  QToolButton *_back = nullptr;
  KitLabel *_title = nullptr;
  QToolButton *_close = nullptr;
  QWidget *_bottom = nullptr;
  QPushButton *_selectAll = nullptr;
  QPushButton *_create = nullptr;
  Spinner *_spinner = nullptr;
};

// A sheet shown by showAuthoringSheet: it decides when it may be closed and closes itself.
class AuthoringSheet : public QWidget {
  Q_OBJECT
public:
  explicit AuthoringSheet(QWidget *parent = nullptr);
  ~AuthoringSheet() override;
  virtual bool busy() const = 0;
  // Closes unless busy (a tap outside, Escape, the close button).
  void requestClose();
  bool isClosed() const { return _closed; }

protected:
  void closeSheet();

private:
  friend QCoro::Task<> showAuthoringSheet(QWidget *context, AuthoringSheet *sheet);
  Completion<bool> _result;
  QPointer<Overlay> _overlay;
  bool _closed = false;
};

// Presents the sheet (taking ownership) over the context's window: from expanded windows up a
// dialog at most 680 wide and 760 high, 28 from the edges; else a bottom sheet 0.94 of the
// window high. Completes when the sheet closes.
QCoro::Task<> showAuthoringSheet(QWidget *context, AuthoringSheet *sheet);
inline constexpr int kAuthoringDialogWidth = 680;
inline constexpr int kAuthoringDialogHeight = 760;
inline constexpr int kAuthoringDialogMargin = 28;
inline constexpr double kAuthoringSheetShare = 0.94;

} // namespace kordal
