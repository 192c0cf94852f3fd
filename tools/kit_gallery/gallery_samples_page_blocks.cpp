// Samples of the page building blocks and the skeletons.

#include "gallery_samples.h"

#include "ui/ui_page_blocks.h"
#include "ui/ui_skeleton.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kordal {

namespace {

// The header has a primary add button with an object name and a plain export button. Three crumbs
// are given: the first two have no-op callbacks, and the last gets an empty callback. It also has
// an icon and a no-op back action.
QWidget *header(AppState &state) {
  auto *add = new QPushButton(
      kitIcon(KitIcon::add, ColorRole::onPrimary),
      state.bilingual(QStringLiteral("Add customer"), QStringLiteral("গ্রাহক যোগ করুন")));
  setButtonKind(add, ButtonKind::primary);
  add->setObjectName(QStringLiteral("customer-add"));
  auto *exportButton =
      new QPushButton(state.bilingual(QStringLiteral("Export"), QStringLiteral("এক্সপোর্ট")));
  return new PageHeader({
      .title = state.bilingual(QStringLiteral("Customers"), QStringLiteral("গ্রাহক")),
      .subtitle = state.bilingual(QStringLiteral("Everyone who ordered from your restaurant"),
                                  QStringLiteral("যারা আপনার রেস্টুরেন্ট থেকে অর্ডার করেছেন")),
      .crumbs = {{state.bilingual(QStringLiteral("More"), QStringLiteral("আরও")), [] {}},
                 {state.bilingual(QStringLiteral("Customers & promotions"),
                                  QStringLiteral("গ্রাহক ও প্রচার")),
                  [] {}},
                 {state.bilingual(QStringLiteral("Customers"), QStringLiteral("গ্রাহক")), {}}},
      .actions = {add, exportButton},
      .icon = KitIcon::people,
      .onBack = [] {},
  });
}

// Only a title is set. The title is long, and its own text says it is cut.
QWidget *plainHeader(AppState &state) {
  return new PageHeader({
      .title = state.bilingual(QStringLiteral("A very long page title that does not fit in the "
                                              "room the header has and is cut"),
                               QStringLiteral("একটি খুব লম্বা পাতার শিরোনাম যা হেডারের জায়গায় "
                                              "আঁটে না এবং কেটে যায়")),
  });
}

// Four cards in one grid row, in columns 0 to 3. The cards differ in hint, icon and tone, and the
// last is a loading card with a "0" value and no icon or tone. AlignTop keeps the row at the top
// when the page is taller.
QWidget *statCards(AppState &state) {
  auto *page = new QWidget;
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(12);
  grid->setAlignment(Qt::AlignTop);
  grid->addWidget(
      new StatCard(
          {.label = state.bilingual(QStringLiteral("Total spent"), QStringLiteral("মোট খরচ")),
           .value = QStringLiteral("৳12,480.00"),
           .hint = state.bilingual(QStringLiteral("Last 30 days"), QStringLiteral("গত ৩০ দিন")),
           .icon = KitIcon::payments,
           .tone = StatusTone::primary}),
      0, 0);
  grid->addWidget(
      new StatCard({.label = state.bilingual(QStringLiteral("Customers"), QStringLiteral("গ্রাহক")),
                    .value = QStringLiteral("318"),
                    .icon = KitIcon::people,
                    .tone = StatusTone::success}),
      0, 1);
  grid->addWidget(new StatCard({.label = state.bilingual(QStringLiteral("Low stock items"),
                                                         QStringLiteral("কম স্টক আইটেম")),
                                .value = QStringLiteral("7"),
                                .hint = state.bilingual(QStringLiteral("Reorder soon"),
                                                        QStringLiteral("শীঘ্রই অর্ডার করুন")),
                                .icon = KitIcon::inventory,
                                .tone = StatusTone::warning}),
                  0, 2);
  grid->addWidget(
      new StatCard(
          {.label = QStringLiteral("Loading"), .value = QStringLiteral("0"), .loading = true}),
      0, 3);
  return page;
}

// One column per tone. Row 0 is small badges, row 1 is medium, and row 2 is medium with the extra
// true flag. After the loop col is 7, so the stretch goes to an empty eighth column that takes the
// spare width, keeping the badges packed left.
QWidget *badges(AppState &state) {
  auto *page = new QWidget;
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  // The Bengali literals are raw UTF-8 bytes in char arrays, which is why they go through fromUtf8
  // rather than a plain conversion.
  const struct {
    StatusTone tone;
    const char *en;
    const char *bn;
  } tones[] = {
      {StatusTone::neutral, "Draft", "খসড়া"},     {StatusTone::primary, "Preparing", "প্রস্তুত হচ্ছে"},
      {StatusTone::success, "Paid", "পরিশোধিত"},  {StatusTone::warning, "Pending", "অপেক্ষমাণ"},
      {StatusTone::danger, "Cancelled", "বাতিল"}, {StatusTone::info, "Served", "পরিবেশিত"},
      {StatusTone::muted, "Archived", "আর্কাইভ"}};
  int col = 0;
  for (const auto &t : tones) {
    const QString label = state.bilingual(QString::fromUtf8(t.en), QString::fromUtf8(t.bn));
    grid->addWidget(new StatusBadge(label, t.tone, BadgeSize::sm), 0, col, Qt::AlignLeft);
    grid->addWidget(new StatusBadge(label, t.tone, BadgeSize::md), 1, col, Qt::AlignLeft);
    grid->addWidget(new StatusBadge(label, t.tone, BadgeSize::md, true), 2, col, Qt::AlignLeft);
    ++col;
  }
  // A long label held to a fixed 110 px width. It spans columns 0 and 1 of row 3 so it does not
  // widen the tone columns.
  auto *narrow = new StatusBadge(state.bilingual(QStringLiteral("Waiting for the kitchen"),
                                                 QStringLiteral("রান্নাঘরের অপেক্ষায়")),
                                 StatusTone::warning, BadgeSize::md, true);
  narrow->setFixedWidth(110);
  grid->addWidget(narrow, 3, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(col, 1);
  return page;
}

// Three error blocks. The first is text padded with spaces plus a retry callback. The second is
// whitespace only, with no callback. The third is text containing HTML-like tags, plus a callback.
QWidget *dataErrors(AppState &state) {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addWidget(
      new DataError(state, QStringLiteral("  Connection refused (127.0.0.1:9)  "), [] {}));
  column->addWidget(new DataError(state, QStringLiteral("   ")));
  column->addWidget(new DataError(state, QStringLiteral("<b>not bold</b> — outside text"), [] {}));
  return page;
}

// The Fab gets page as its parent but is never added to the column, so the layout does not place
// it. The 220 px minimum height gives the page room below the header.
QWidget *fabPage(AppState &state) {
  auto *page = new QWidget;
  page->setMinimumHeight(220);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new PageHeader(
      {.title = state.bilingual(QStringLiteral("Expenses"), QStringLiteral("খরচ"))}));
  column->addStretch(1);
  auto *fab = new Fab(
      state.bilingual(QStringLiteral("Add expense"), QStringLiteral("খরচ যোগ করুন")), KitIcon::add,
      [] {}, page);
  fab->setObjectName(QStringLiteral("expenses-new-fab"));
  return page;
}

// A list of three given explicit margins and the true flag, stacked over a list of two built with
// defaults.
QWidget *skeletonList(AppState &) {
  auto *page = new QWidget;
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new SkeletonList(3, QMargins(16, 8, 16, 8), true));
  column->addWidget(new SkeletonList(2));
  return page;
}

QWidget *skeletonGrid(AppState &) {
  return new SkeletonGrid(3, 8, 120, 10, QMargins(16, 16, 16, 16));
}

// Here the SkeletonTheme is itself the returned root, which freezeShimmer has to allow for. The
// blocks include a circle and one whose first size argument is nullopt.
QWidget *skeletonBlocks(AppState &) {
  auto *theme = new SkeletonTheme;
  auto *row = new QHBoxLayout(theme);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(16);
  row->addWidget(new Skeleton(48, 48, 8, SkeletonShape::circle));
  row->addWidget(new Skeleton(132, 13));
  row->addWidget(new Skeleton(220, 40, 12));
  row->addWidget(new Skeleton(std::nullopt, 24));
  return theme;
}

// Stops every shimmer half way, so the band stands in the middle of each block.
void freezeShimmer(QWidget *root) {
  // findChildren never returns the root itself, so a root that is a SkeletonTheme, as in
  // skeletonBlocks, is appended by hand.
  QList<SkeletonTheme *> themes = root->findChildren<SkeletonTheme *>();
  if (auto *self = qobject_cast<SkeletonTheme *>(root)) themes.append(self);
  for (SkeletonTheme *theme : themes) {
    // The time is set before the pause, so the controller stays on the half-way frame rather than
    // on whatever frame it had reached.
    theme->controller()->setCurrentTime(kShimmerMs / 2);
    theme->controller()->pause();
  }
  // Asks every block to repaint so the frozen frame shows without waiting for another update.
  for (Skeleton *block : root->findChildren<Skeleton *>()) block->update();
}

// The three motion samples freeze their shimmer after showing. "skeleton-plain" reuses the blocks
// builder without motion and without the freeze.
const bool registered = [] {
  registerGallerySample({.name = QStringLiteral("page-header"), .build = header});
  registerGallerySample(
      {.name = QStringLiteral("page-header-medium"), .build = header, .windowWidth = 720});
  registerGallerySample(
      {.name = QStringLiteral("page-header-title-only"), .build = plainHeader, .windowWidth = 520});
  registerGallerySample({.name = QStringLiteral("stat-card"), .build = statCards});
  registerGallerySample({.name = QStringLiteral("status-badge"), .build = badges});
  registerGallerySample(
      {.name = QStringLiteral("data-error"), .build = dataErrors, .windowWidth = 720});
  registerGallerySample(
      {.name = QStringLiteral("fab"), .build = fabPage, .windowWidth = 720, .height = 300});
  registerGallerySample({.name = QStringLiteral("skeleton-list"),
                         .build = skeletonList,
                         .windowWidth = 720,
                         .motion = true,
                         .afterShow = freezeShimmer});
  registerGallerySample({.name = QStringLiteral("skeleton-grid"),
                         .build = skeletonGrid,
                         .windowWidth = 720,
                         .motion = true,
                         .afterShow = freezeShimmer});
  registerGallerySample({.name = QStringLiteral("skeleton-blocks"),
                         .build = skeletonBlocks,
                         .windowWidth = 720,
                         .motion = true,
                         .afterShow = freezeShimmer});
  registerGallerySample(
      {.name = QStringLiteral("skeleton-plain"), .build = skeletonBlocks, .windowWidth = 720});
  return true;
}();

} // namespace

} // namespace kordal
