#pragma once

#include "help_search/search_index_builder.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;

namespace tarbo {

class HelpFile;
class SearchIndexTask;
class SearchResultsModel;

// The Buscar tab `fraBuscar`: the pages of a help file that hold the words typed, found as they are typed.
// The file's index of words is built once, off the window's thread, when the tab is first needed.
class HelpSearchPane : public QWidget {
    Q_OBJECT
public:
    explicit HelpSearchPane(QWidget* parent = nullptr);
    ~HelpSearchPane() override;

    // The file to search (none: nothing to search). The index of the file already searched is kept.
    void setHelpFile(const HelpFile* file);
    // Has the index built now, unless it is there or on its way.
    void prepare();

signals:
    // A page chosen among the results, with what was typed to find it.
    void pageChosen(const QString& page, const QString& typed);

private:
    void search();
    void takeIndex(std::shared_ptr<const HelpSearchIndex> index);
    void showResult(const QModelIndex& row);
    void showCurrentResult();

    std::optional<SearchSources> sources_;
    std::shared_ptr<const HelpSearchIndex> index_;
    std::unique_ptr<SearchIndexTask> task_;

    QLineEdit* queryField_ = nullptr;
    QListView* resultList_ = nullptr;
    SearchResultsModel* results_ = nullptr;
    QPushButton* showButton_ = nullptr;
};

} // namespace tarbo
