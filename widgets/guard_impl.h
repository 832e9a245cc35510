/*
 * Runs the body and shows AppError messages, or the texts of other standard exceptions, in the
 * error box.
 */
#pragma once
#include "apperror.h"
#include <exception>

template <typename F> void guarded(QWidget *parent, F &&body)
{
    try {
        body();
    } catch (const AppError &e) {
        Messages::error(parent, e.message());
    } catch (const std::exception &e) {
        Messages::error(parent, QString::fromLocal8Bit(e.what()));
    }
}
