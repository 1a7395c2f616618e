#pragma once

#include "help_file/chm_archive.h"
#include "help_file/sitemap.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tarbo {

// A compiled help file as the help window shows it: its title, default topic, contents and keyword index,
// and its pages and pictures.
class HelpFile {
public:
    explicit HelpFile(const QString& path);

    ChmArchive::Status status() const { return archive_.status(); }
    const QString& path() const { return path_; }
    // The name of the file, without its folder.
    const QString& fileName() const { return fileName_; }

    // Its own title; empty when it declares none.
    const QString& title() const { return title_; }
    // The path inside the file of the page to show first: the one the file declares, otherwise the first
    // page of its contents, of its index, or stored in it. Empty when there is none.
    const QString& defaultTopic() const { return defaultTopic_; }
    // Their pages are paths inside the file, resolved against the folder of the contents or index file
    // ("/sub/page.htm#part"), or addresses for the desktop ("http://...").
    const std::vector<SitemapEntry>& contents() const { return contents_; }
    const std::vector<SitemapEntry>& keywords() const { return keywords_; }
    // The encoding of the texts that declare none.
    const QByteArray& encoding() const { return encoding_; }

    // A stored object: a page, a picture, a style sheet (path inside the file, "/" first).
    std::optional<QByteArray> read(const QString& objectPath) { return archive_.read(objectPath); }
    // A stored text, decoded as its charset declaration or the file's language says.
    std::optional<QString> readText(const QString& objectPath);
    ChmArchive& archive() { return archive_; }

private:
    void readSystem();
    std::vector<SitemapEntry> readSitemap(QString objectPath, const QString& suffix);
    void resolvePages(std::vector<SitemapEntry>& entries, const QString& sitemapPath) const;
    QString firstPage();

    ChmArchive archive_;
    QString path_;
    QString fileName_;
    QString title_;
    QString defaultTopic_;
    QString contentsPath_;
    QString indexPath_;
    QByteArray encoding_;
    std::vector<SitemapEntry> contents_;
    std::vector<SitemapEntry> keywords_;
};

} // namespace tarbo
