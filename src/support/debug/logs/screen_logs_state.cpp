/*
 * Backs the log viewer page as a list model over every gathered record. It shows only the rows
 * that pass the filter chips and the search. After the first frame, the old session's file logs
 * are read in the background, a closing title is added, the default Request filter is set and
 * loaded is emitted. allLogs_ holds the records newest first within each group, with titles
 * between the groups. display_ holds indices into allLogs_ for the shown rows, and every change of
 * filter, chip or search rebuilds display_ with a model reset.
 */
#include "support/debug/logs/screen_logs_state.h"

#include <QPointer>
#include <QSaveFile>
#include <algorithm>
#include <chrono>

#include "platform/clipboard.h"
#include "platform/save_file_dialog.h"
#include "platform/share_sheet.h"
#include "support/app/di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_toast.h"
#include "support/utils/clock.h"

namespace {

// Body text is cut to these lengths before highlighting: 200 characters collapsed, 2000 expanded.
constexpr qsizetype kCollapsedLength = 200;
constexpr qsizetype kExpandedLength = 2000;

const QColor kRequestColor(0x4f, 0xa3, 0xff);
const QColor kErrorColor(0xff, 0x45, 0x45);
const QColor kIncludeFill(0x2e, 0x9e, 0x4f);
const QColor kExcludeFill(0xd3, 0x2f, 0x2f);

QString dumpJson(const Json& value) {
    return QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

// Records in written order -> appended newest first.
void appendNewestFirst(std::vector<Item>& to, std::vector<Item> records) {
    // Moving through reverse iterators appends records [a, b, c] as c, b, a.
    std::move(records.rbegin(), records.rend(), std::back_inserter(to));
}

}  // namespace

ScreenLogsState::ScreenLogsState(QObject* parent) : QAbstractListModel(parent) {}

ScreenLogsState::~ScreenLogsState() = default;

void ScreenLogsState::setFilters(const QStringList& filters) {
    // An unchanged list emits nothing, so the chips are not rebuilt.
    if (filters == filters_) return;
    filters_ = filters;
    emit filtersChanged();
    emit chipsChanged();
}

// The filter lists hold lowercase words, so each label is lowercased before it is looked up. The
// exclude check runs last, so its red fill wins over green.
QVariantList ScreenLogsState::chips() const {
    QVariantList chips;
    for (const QString& word : filters_) {
        const QString lower = word.toLower();
        QColor fill = Qt::transparent;
        if (currentFilters_.contains(lower)) fill = kIncludeFill;
        if (disabledFilters_.contains(lower)) fill = kExcludeFill;
        chips.append(QVariantMap{{QStringLiteral("label"), word}, {QStringLiteral("fill"), fill}});
    }
    return chips;
}

void ScreenLogsState::gatherMemoryLogs() {
    QStringList lines;
    // Without a registered console output, nothing is gathered and mapLogs runs on an empty list.
    if (di.isRegistered<LimitedConsoleOutput>()) {
        for (const auto& entry : di.get<LimitedConsoleOutput>()->getCash())
            lines.append(entry.lines.join(QLatin1Char('\n')));
    }
    appendNewestFirst(allLogs_, mapLogs(lines, false));
}

Task<void> ScreenLogsState::loadFileLogs() {
    // The guard is taken before the suspension. After the co_await this object may be gone, and
    // only self can tell.
    QPointer<ScreenLogsState> self(this);
    if (!di.isRegistered<LimitedFileOutput>()) co_return;
    const auto source = di.get<LimitedFileOutput>()->fileSource();
    if (!source) co_return;
    const auto lines = co_await LimitedFileOutput::readLinesInBackground(source);
    if (!self) co_return;  // the page was closed meanwhile
    if (!lines) {
        logE(QStringLiteral("ScreenLogs"), QStringLiteral("cannot read ") + source->path());
        co_return;
    }
    if (lines->isEmpty()) co_return;
    // The title goes in before the records, so it sits above the old session's newest record.
    allLogs_.push_back(
        itemTitle({QStringLiteral("Old session logs"), QStringLiteral("Lines count[%1]").arg(lines->size()),
                   QStringLiteral("Max Cash Size[%1]").arg(LimitedFileOutput::maxCashSize)}));
    appendNewestFirst(allLogs_, mapLogs(*lines, true));
}

void ScreenLogsState::onFirstFrame() {
    // Only the first call goes on, and the flag also keeps watchFirstFrame from connecting again.
    if (firstFrameSeen_) return;
    firstFrameSeen_ = true;
    // The state is passed as a parameter so that it lives in the coroutine frame. A lambda capture
    // would live only in the temporary lambda object.
    spawn([](ScreenLogsState* state) -> Task<void> {
        QPointer<ScreenLogsState> self(state);
        co_await state->loadFileLogs();
        if (!self) co_return;
        // The count covers every record and title gathered so far, not only the lines held in
        // memory.
        state->allLogs_.push_back(itemTitle(
            {QStringLiteral("Logs End"), QStringLiteral("Lines count[%1]").arg(state->allLogs_.size()),
             QStringLiteral("Max Cash Size[%1]").arg(LimitedConsoleOutput::maxCashSize)}));
        // The default filter is in place before loaded is emitted, so the first shown list is
        // already filtered.
        state->startupSetupDefaultFilters();
        state->loaded_ = true;
        emit state->loaded();
    }(this));
}

void ScreenLogsState::watchFirstFrame(QQuickWindow* window) {
    if (!window || firstFrameSeen_) return;
    // frameSwapped may come from the render thread: queued onto this object's thread.
    connect(window, &QQuickWindow::frameSwapped, this, &ScreenLogsState::onFirstFrame,
            Qt::SingleShotConnection);
}

void ScreenLogsState::startupSetupDefaultFilters() {
    addCurrentFilter(QStringLiteral("Request"));
    updateDisplayLogs();
}

// The word is stored lowercase. An excluded word or a duplicate is not added, and the shown rows
// are not rebuilt here.
void ScreenLogsState::addCurrentFilter(const QString& word) {
    const QString lower = word.toLower();
    if (filterIsDisabled(lower) || currentFilters_.contains(lower)) return;
    currentFilters_.append(lower);
    emit chipsChanged();
}

bool ScreenLogsState::filterIsDisabled(const QString& word) const {
    return disabledFilters_.contains(word.toLower());
}

void ScreenLogsState::onFilterTap(int chip) {
    toggleFilter(chip, currentFilters_);
}

void ScreenLogsState::onFilterLongTap(int chip) {
    toggleFilter(chip, disabledFilters_);
}

// Example: a tap on an off chip adds it to the include list. A long tap on the same chip then
// turns it off instead of excluding it.
void ScreenLogsState::toggleFilter(int chip, QStringList& offWordsTo) {
    if (chip < 0 || chip >= filters_.size()) return;
    const QString word = filters_.at(chip).toLower();
    // A chip that is on, either way, goes off; an off chip goes to the given list.
    if (currentFilters_.contains(word) || disabledFilters_.contains(word)) {
        currentFilters_.removeAll(word);
        disabledFilters_.removeAll(word);
    } else {
        offWordsTo.append(word);
    }
    emit chipsChanged();
    updateDisplayLogs();
}

// The search is stored lowercase, and both updateDisplayLogs and containsSearchText lowercase the
// record text to match it.
void ScreenLogsState::onSearchTextChanged(const QString& text) {
    const QString lower = text.toLower();
    if (lower == searchText_) return;
    searchText_ = lower;
    emit searchTextChanged();
    updateDisplayLogs();
}

bool ScreenLogsState::containsSearchText(const QString& text) const {
    return !searchText_.isEmpty() && text.toLower().contains(searchText_);
}

// A record is shown when it holds at least one include word (or there are none), no exclude word,
// and the search. With include {request} and exclude {error}, a request line holding "ERROR" is
// hidden.
void ScreenLogsState::updateDisplayLogs() {
    beginResetModel();
    display_.clear();
    for (size_t i = 0; i < allLogs_.size(); ++i) {
        const QString text = allLogs_[i].displayText.toLower();
        const auto contains = [&](const QString& word) { return text.contains(word); };
        if (!currentFilters_.isEmpty() &&
            std::none_of(currentFilters_.begin(), currentFilters_.end(), contains))
            continue;
        if (std::any_of(disabledFilters_.begin(), disabledFilters_.end(), contains)) continue;
        if (!searchText_.isEmpty() && !text.contains(searchText_)) continue;
        display_.push_back(i);
    }
    endResetModel();
}

// The pointers stay valid only until allLogs_ changes.
std::vector<const Item*> ScreenLogsState::displayLogs() const {
    std::vector<const Item*> shown;
    for (size_t i : display_) shown.push_back(&allLogs_[i]);
    return shown;
}

const Item* ScreenLogsState::itemAt(int row) const {
    if (row < 0 || row >= static_cast<int>(display_.size())) return nullptr;
    return &allLogs_[display_[static_cast<size_t>(row)]];
}

void ScreenLogsState::onItemTap(int row) {
    if (!itemAt(row)) return;
    // The record in allLogs_ is changed through display_, so its expanded state survives later
    // filter changes.
    auto& item = allLogs_[display_[static_cast<size_t>(row)]];
    item.isExpanded = !item.isExpanded;
    const auto changed = index(row);
    emit dataChanged(changed, changed);
}

void ScreenLogsState::onItemCopyTap(int row) {
    const Item* item = itemAt(row);
    if (!item) return;
    Clipboard::setText(item->rawText);
    di.get<ToolsToast>()->showMessage(QStringLiteral("Скопировано"));
}

void ScreenLogsState::onShareItemTap(int row) {
    if (const Item* item = itemAt(row)) ShareSheet::instance().shareText(item->rawText);
}

QString ScreenLogsState::exportText() const {
    QString text;
    for (const Item& item : allLogs_) text += item.rawText + QLatin1Char('\n');
    return text;
}

void ScreenLogsState::onShareTap() {
    using namespace std::chrono;
    // The millisecond time stamp makes the proposed file name, for example
    // "logs-1700000000000.txt".
    const auto ms = duration_cast<milliseconds>(Clock::instance().now().time_since_epoch()).count();
    const QString proposed = QStringLiteral("logs-%1.txt").arg(ms);
    // The write needs only the text: it still runs when the page was closed meanwhile.
    SaveFileDialog::instance().getSavePath(
        exportTitle, proposed, [text = exportText()](std::optional<QString> path) {
            if (!path) return;
            QSaveFile file(*path);
            const QByteArray bytes = text.toUtf8();
            // QSaveFile writes to a temporary file and replaces the target only on commit. A short
            // write also counts as a failure.
            const bool written =
                file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
            if (!written) {
                logE(QStringLiteral("ScreenLogs"), file.errorString());
                di.get<ToolsToast>()->showError(QStringLiteral("Not saved: ") + file.errorString());
                return;
            }
            di.get<ToolsToast>()->showMessage(QStringLiteral("Saved"));
        });
}

QString ScreenLogsState::bodyText(const Item& item) const {
    // A request row shows only its address line, and other rows show their display text.
    const QString& full = item.kind == Item::Kind::request ? item.request.url : item.displayText;
    const QString shown = full.left(item.isExpanded ? kExpandedLength : kCollapsedLength);
    // The highlight is passed only when the record holds the search, so other rows are just
    // escaped.
    return highlightSearchText(shown, containsSearchText(item.displayText) ? searchText_ : QString());
}

int ScreenLogsState::rowCount(const QModelIndex& parent) const {
    // The list is flat: any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(display_.size());
}

QVariant ScreenLogsState::data(const QModelIndex& index, int role) const {
    const Item* item = itemAt(index.row());
    if (!item) return {};
    switch (role) {
        case DateTextRole:
            return item->dateText;
        case DateColorRole:
            return item->color();
        case BodyTextRole:
            return bodyText(*item);
        case BodyColorRole: {
            // A request row is red when its code is 400 to 599, and blue otherwise.
            if (item->kind == Item::Kind::request)
                return item->request.hasError() ? kErrorColor : kRequestColor;
            QColor color = Qt::white;
            // Rows from the old session are dimmed to 60% opacity.
            if (item->isOldSession) color.setAlphaF(0.6f);
            return color;
        }
        case IsRequestRole:
            return item->kind == Item::Kind::request;
        case IsExpandedRole:
            return item->isExpanded;
        case IsMarkedRole:
            return containsSearchText(item->displayText);
        case PartsRole: {
            QVariantList parts;
            // Parts are listed only for an expanded request row. A part with JSON is shown
            // indented by two spaces, and any other part shows its text.
            if (item->kind != Item::Kind::request || !item->isExpanded) return parts;
            for (const auto& part : item->request.debugParts()) {
                parts.append(
                    QVariantMap{{QStringLiteral("name"), part.name},
                                {QStringLiteral("text"), part.json ? dumpJson(*part.json) : part.text}});
            }
            return parts;
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> ScreenLogsState::roleNames() const {
    return {{DateTextRole, "dateText"},   {DateColorRole, "dateColor"}, {BodyTextRole, "bodyText"},
            {BodyColorRole, "bodyColor"}, {IsRequestRole, "isRequest"}, {IsExpandedRole, "isExpanded"},
            {PartsRole, "parts"},         {IsMarkedRole, "isMarked"}};
}
