#pragma once
// The two sheets of the menu authoring page: the suggested-sets generator (a grid of restaurant
// types, then that type's drafts in English or Bengali) and the CSV import (pasted text or a
// chosen file, reparsed on every change, with a status line and a preview).

#include "features/menu/menu_authoring_parts.h"
#include "features/menu/model/menu_presets.h"

#include <QList>
#include <QString>

#include <optional>

class QButtonGroup;
class QGridLayout;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kordal {

class KitLabel;

// "English" / "বাংলা", one of the two always chosen.
class NameLanguagePicker : public QWidget {
  Q_OBJECT
public:
  NameLanguagePicker(AppState &state, const QString &value,
                     std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
  void setValue(const QString &value);
  QString value() const { return _value; }
  // A click on a segment, as the user makes it.
  void choose(const QString &value);
  void setPickerEnabled(bool enabled);

private:
  QString _value;
  QPushButton *_english = nullptr;
  QPushButton *_bengali = nullptr;
  std::function<void(const QString &)> _onChanged;
};

class GeneratorSheet : public AuthoringSheet {
  Q_OBJECT
public:
  GeneratorSheet(AppState &state, QString title, QList<PresetTypeOption> options,
                 CreateDrafts create, AfterWrite afterWrite, QWidget *parent = nullptr);
  bool busy() const override { return _busy; }

  // The user's steps, as the tiles, back button, picker and checkboxes make them.
  void chooseOption(int index);
  void goBack();
  void relabel(const QString &language);
  QCoro::Task<> create();

  const QList<MenuDraft> &drafts() const { return *_drafts; }
  std::optional<int> chosen() const { return _chosen; }
  QString nameLanguage() const { return _language; }
  SheetFrame *frame() const { return _frame; }
  DraftReview *review() const { return _review; }
  NameLanguagePicker *languagePicker() const { return _picker; }
  QString resultBannerText() const;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  template <typename Sheet> friend QCoro::Task<> createTickedDrafts(Sheet *sheet);
  void _refresh();
  void _layoutGrid();

  AppState &_state;
  QString _title;
  QList<PresetTypeOption> _options;
  CreateDrafts _create;
  AfterWrite _afterWrite;
  QString _language;
  std::optional<int> _chosen;
  SharedDrafts _drafts;
  bool _busy = false;
  std::optional<BulkResult> _lastResult;
  int _columns = 0;

  SheetFrame *_frame = nullptr;
  QStackedWidget *_pages = nullptr;
  QWidget *_grid = nullptr;
  QGridLayout *_gridLayout = nullptr;
  QList<QWidget *> _tiles;
  QVBoxLayout *_reviewColumn = nullptr;
  QWidget *_banner = nullptr;
  NameLanguagePicker *_picker = nullptr;
  DraftReview *_review = nullptr;
};

// Parsed CSV text as drafts (selected, idle), with the skipped lines and the header flag.
struct CsvParsedDrafts {
  QList<MenuDraft> drafts;
  QList<int> skipped;
  bool headerDetected = false;
};
using CsvDraftParse = std::function<CsvParsedDrafts(const QString &text)>;
CsvParsedDrafts parseItemCsvDrafts(const QString &text);
CsvParsedDrafts parseCategoryCsvDrafts(const QString &text);
// The muted line under the box: header or not, "<n> rows ready", the ignored lines.
QString csvImportStatus(const AppState &state, const CsvParsedDrafts &parsed);

class CsvImportSheet : public AuthoringSheet {
  Q_OBJECT
public:
  using Template = std::function<QString(const QString &language)>;
  CsvImportSheet(AppState &state, QString title, Template csvTemplate, CsvDraftParse parse,
                 CreateDrafts create, AfterWrite afterWrite, QWidget *parent = nullptr);
  bool busy() const override { return _busy; }

  QPlainTextEdit *box() const { return _box; }
  SheetFrame *frame() const { return _frame; }
  DraftReview *review() const { return _review; }
  const QList<MenuDraft> &drafts() const { return *_drafts; }
  QString statusText() const;
  bool showsNoRowsBanner() const;
  QString resultBannerText() const;

  QCoro::Task<> pickFile();
  void fillSample();
  QCoro::Task<> create();

private:
  template <typename Sheet> friend QCoro::Task<> createTickedDrafts(Sheet *sheet);
  void _reparse();
  void _refresh();

  AppState &_state;
  QString _title;
  Template _template;
  CsvDraftParse _parse;
  CreateDrafts _create;
  AfterWrite _afterWrite;
  SharedDrafts _drafts;
  QString _statusLine;
  bool _busy = false;
  std::optional<BulkResult> _lastResult;

  SheetFrame *_frame = nullptr;
  QVBoxLayout *_column = nullptr;
  QWidget *_banner = nullptr;
  QPlainTextEdit *_box = nullptr;
  QPushButton *_choose = nullptr;
  QPushButton *_sample = nullptr;
  KitLabel *_status = nullptr;
  QWidget *_noRows = nullptr;
  KitLabel *_previewHeading = nullptr;
  DraftReview *_review = nullptr;
};

} // namespace kordal
