#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "support/debug/logs/log_records.h"
#include "support/utils/async.h"

// The log viewer's model: a snapshot of the in-memory log (and of the log file when it is on) cut
// into records, newest first, filtered by the chips and the search. One row per shown record.
class ScreenLogsState : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The words offered as chips, in display order.
    Q_PROPERTY(QStringList filters READ filters WRITE setFilters NOTIFY filtersChanged REQUIRED)
    // {label, fill (colour)} per chip, in the order of `filters`.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QColor chipBorderColor READ chipBorderColor CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor frameColor READ frameColor CONSTANT)
    Q_PROPERTY(QColor partTextColor READ partTextColor CONSTANT)
    Q_PROPERTY(QColor hintColor READ hintColor CONSTANT)

public:
    static inline const QString exportTitle = QStringLiteral("Please select an output file:");

    enum Roles {
        DateTextRole = Qt::UserRole + 1,
        DateColorRole,
        BodyTextRole,  // escaped styled text
        BodyColorRole,
        IsRequestRole,
        IsExpandedRole,
        PartsRole,     // [{name, text}] of an expanded request
        IsMarkedRole,  // the body carries search marks (rich text: styled text draws no background)
    };

    explicit ScreenLogsState(QObject* parent = nullptr);
    ~ScreenLogsState() override;

    QStringList filters() const { return filters_; }
    void setFilters(const QStringList& filters);
    QVariantList chips() const;
    QString searchText() const { return searchText_; }
    QColor chipBorderColor() const { return Qt::white; }
    QColor textColor() const { return Qt::white; }
    QColor frameColor() const { return QColor(255, 255, 255, 40); }
    QColor partTextColor() const { return QColor(255, 255, 255, 138); }
    QColor hintColor() const { return QColor(255, 255, 255, 110); }

    // Gathering: the in-memory records at creation; the file's records, the end title and the
    // default filter after the first frame.
    void gatherMemoryLogs();
    Task<void> loadFileLogs();
    void onFirstFrame();
    // Runs onFirstFrame after the window's next frame (the page's first).
    Q_INVOKABLE void watchFirstFrame(QQuickWindow* window);
    void startupSetupDefaultFilters();

    Q_INVOKABLE void onFilterTap(int chip);
    Q_INVOKABLE void onFilterLongTap(int chip);
    Q_INVOKABLE void onSearchTextChanged(const QString& text);
    Q_INVOKABLE void onItemTap(int row);
    Q_INVOKABLE void onItemCopyTap(int row);
    Q_INVOKABLE void onShareItemTap(int row);
    // Exports every record (not only the shown ones) through the save dialog.
    Q_INVOKABLE void onShareTap();

    void addCurrentFilter(const QString& word);
    bool filterIsDisabled(const QString& word) const;
    void updateDisplayLogs();
    // Every record as one text, each raw text followed by a line feed.
    QString exportText() const;

    const std::vector<Item>& allLogs() const { return allLogs_; }
    std::vector<const Item*> displayLogs() const;
    const QStringList& currentFilters() const { return currentFilters_; }
    const QStringList& disabledFilters() const { return disabledFilters_; }
    // Whether the first frame's work has run (tests).
    bool isLoaded() const { return loaded_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override { gatherMemoryLogs(); }

signals:
    void filtersChanged();
    void chipsChanged();
    void searchTextChanged();
    void loaded();

private:
    void toggleFilter(int chip, QStringList& offWordsTo);
    const Item* itemAt(int row) const;
    QString bodyText(const Item& item) const;
    bool containsSearchText(const QString& text) const;

    QStringList filters_;
    std::vector<Item> allLogs_;
    std::vector<size_t> display_;  // indexes into allLogs_
    QStringList currentFilters_;
    QStringList disabledFilters_;
    QString searchText_;
    bool firstFrameSeen_ = false;
    bool loaded_ = false;
};
