#pragma once

#include "help_file/sitemap.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarbo {

// The Índice tab `fraIndice`: a help file's keywords, found as their first letters are typed.
class KeywordPane : public QWidget {
    Q_OBJECT
public:
    explicit KeywordPane(QWidget* parent = nullptr);

    void setKeywords(const std::vector<SitemapEntry>& keywords);
    bool isEmpty() const;

signals:
    // The user chose a keyword that leads to a page.
    void pageChosen(const QString& page);

private:
    void addKeywords(const std::vector<SitemapEntry>& keywords, int depth);
    void selectTypedKeyword(const QString& text);
    void showSelectedKeyword();

    QLineEdit* field_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* showButton_ = nullptr;
};

} // namespace tarbo
