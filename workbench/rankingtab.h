#pragma once
// The Ranking tab (`TabSheet7`): the ranking check on the ranking client
// `HTTP2` ("Rank Site"), the site combo refilled from the stored site URLs on
// every drop-down, "Search Information", the hidden "&Debug" view of the last
// answer, and the text and HTML rank reports. The check itself is RankCheck;
// the tab only shows what it reports.
#include "rankengines.h"
#include "rankreport.h"
#include "workbenchtab.h"

#include <array>
#include <functional>

class Lamp;
class LedCounter;
class QCheckBox;
class RankCheck;

class RankingTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit RankingTab(QWidget *parent = nullptr);

    void attach(Ui::Form1 *ui, const WorkbenchContext &ctx) override;
    void connectHandlers() override;

    RankCheck *rankCheck() const { return m_check; }
    bool isChecking() const;
    // The result as the tab shows it, for the reports: site, phrase, depth
    // text, each engine's box and position, the brand, and now.
    RankReportData reportData() const;
    // Called when the main window is asked to close: true when it may close
    // now; during a check the check is ended first and the window closed
    // again when it is over.
    bool prepareClose();
    // Where the custom message of the e-mail report is read (the Options tab).
    void setCustomMessage(std::function<QStringList()> source) { m_customMessage = std::move(source); }

public slots:
    void rankbtnClick();
    void sitetorankeditDropDown();
    void TransparentButton5Click();  // "Search Information"
    void debugbClick();
    void ranktextbtnClick();
    void rankhtmlbtnClick();
    void rankemailbtnClick();  // the e-mail report

private:
    struct Row
    {
        QCheckBox *box;
        LedCounter *digit;
        Lamp *led;
    };
    const Row &row(RankEngine engine) const { return m_rows.at(size_t(engine)); }

    RankCheck *m_check = nullptr;
    std::array<Row, kRankEngineCount> m_rows{};
    bool m_closeAfterCheck = false;
    std::function<QStringList()> m_customMessage;
};
