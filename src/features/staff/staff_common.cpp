#include "features/staff/staff_common.h"

#include "app_state/app_state.h"
#include "core/report_export.h"
#include "features/staff/staff_texts.h"
#include "ui/ui_list_page.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kordal::staff {

namespace {

QString staffLabelText(const AppState &state, const OrderLabel &label) {
  return state.bilingual(label.en, label.bn);
}

// The round initials badge: the primary colour at 10 % behind the initials in that colour.
class InitialsAvatar : public QWidget {
public:
  InitialsAvatar(const QString &name, int size, std::optional<int> textPixels)
      : _initials(initialsOf(name)), _size(size),
        _textPixels(textPixels.value_or(qRound(size * 0.34))) {
    setFixedSize(size, size);
    setObjectName(QStringLiteral("staff-initials"));
    setAccessibleName(_initials);
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = themeColor(ColorRole::primary);
    fill.setAlphaF(0.10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(0, 0, _size, _size));
    QFont font = this->font();
    font.setPixelSize(std::max(1, _textPixels));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(themeColor(ColorRole::primary));
    painter.drawText(rect(), Qt::AlignCenter, _initials);
  }

private:
  QString _initials;
  int _size;
  int _textPixels;
};

} // namespace

std::optional<QString> staffWriteBlock(const AppState &state, const QString &method,
                                       const QString &path,
                                       const std::optional<QString> &permission) {
  if (!state.demoMayWrite(method, path)) return state.bilingual(StaffText::demoBlock);
  if (!permission) return std::nullopt;
  const auto &session = state.sessionHandle();
  if (!session || !session->can(*permission))
    return state.bilingual(StaffText::noPermission).arg(*permission);
  return std::nullopt;
}

QString attendanceStatusLabel(const AppState &state, const QString &status) {
  return staffLabelText(state, staff::attendanceStatusLabel(status));
}

QString userTypeLabel(const AppState &state, const std::optional<QString> &type) {
  return staffLabelText(state, staff::userTypeLabel(type));
}

QString leaveStatusLabel(const AppState &state, const QString &status) {
  return staffLabelText(state, staff::leaveStatusLabel(status));
}

StatusTone staffTone(OrderTone tone) { return static_cast<StatusTone>(static_cast<int>(tone)); }

QWidget *toneBadge(const QString &label, StatusTone tone, bool dot) {
  auto *box = new QWidget;
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new StatusBadge(label, tone, BadgeSize::sm, dot, box), 0,
                 Qt::AlignLeft | Qt::AlignVCenter);
  row->addStretch(1);
  return box;
}

QWidget *mutedCellText(const QString &text) {
  auto *label = new KitLabel(text, TextRole::body);
  setInk(label, ColorRole::secondaryText);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

QWidget *initialsAvatar(const QString &name, int size, std::optional<int> textPixels) {
  return new InitialsAvatar(name, size, textPixels);
}

QString staffCsv(const AppState &state, const QList<AdminColumn> &columns, const Json &rows,
                 const QString &title, const QString &filter, const QString &period) {
  ReportContent content;
  content.sheets.push_back(columnsSheet(title, columns, rows));
  ReportCsvOptions options;
  options.filter = filter;
  return reportCsv(content, period, state.bilingual(StaffText::summary), title, options);
}

} // namespace kordal::staff
