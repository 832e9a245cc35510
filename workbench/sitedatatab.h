#pragma once
// The Site Data tab (`TabSheet1`): the site record in its controls, and the
// Save, Load and Clear buttons of the site profiles. Other tabs reach the
// record through SiteSource.
#include "workbenchtab.h"

class SiteDataTab : public WorkbenchTab, public SiteSource
{
    Q_OBJECT
public:
    explicit SiteDataTab(QWidget *parent = nullptr);

    void connectHandlers() override;

    static constexpr int DescMaxLength = 256;  // characters the description holds

    SiteRecord siteRecord() const override;
    // Neither this nor siteRecord() rebuilds `url` from `url1` and `url2`:
    // recomputeUrl() does.
    void setSiteRecord(const SiteRecord &record) override;
    void showLoadedProfile(const SiteRecord &record, const QString &lastRun) override;
    QString siteUrl() const override;

    // `url` := text of `url1` followed by the text of `url2`.
    void recomputeUrl();
    // `category` offers `categories`, sorted; its text stays.
    void setCategories(const QStringList &categories);
    // The window is shown the first time: an empty scheme box offers "http://".
    void windowShown();

public slots:
    void url2Exit();       // the focus leaves `url2`
    void savedbbClick();   // "Save Current Site"
    void loaddbbClick();   // "Load Saved Site"
    void cleardbbClick();  // "Clear All Fields"

private:
    void limitDescription(int position, int added);
    bool m_fillingRecord = false;  // setSiteRecord() is filling the controls
};
