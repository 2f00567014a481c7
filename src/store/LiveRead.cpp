/*
 * Turns a marketplace error into a reading's result; status stays 0 unless the error is of kind
 * BadStatus.
 */
#include "store/LiveRead.h"

#include "store/LiveCalls.h"

#include "marketplace/FunPayError.h"

LiveRead LiveRead::failedWith(const FunPayError& error)
{
    LiveRead read;
    read.outcome = LiveCalls::outcomeOf(error);
    read.failure = error.description();
    if (error.kind() == FunPayError::Kind::BadStatus)
        read.status = error.status();
    return read;
}
