#include "rankingtab.h"

RankingTab::RankingTab(QWidget *parent) : WorkbenchTab(parent) {}
