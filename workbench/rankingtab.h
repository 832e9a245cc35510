#pragma once
// The Ranking tab (`TabSheet7`): its behaviour is still to come.
#include "workbenchtab.h"

class RankingTab : public WorkbenchTab
{
    Q_OBJECT
public:
    explicit RankingTab(QWidget *parent = nullptr);
};
