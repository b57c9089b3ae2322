#pragma once
// Failures that the procedures raise and the commands handle, by kind: a command handles the kinds
// it expects where they can happen (ReportFailure tells the user by the command's error mode); any
// other failure ends the command in the frame every command runs in.

#include <QString>
#include <stdexcept>

enum class Failure {
    Overflow, // a number beyond what holds it
    TypeMismatch, // a text that is not the number asked for
    FileAccess, // a file that cannot be read or written
    InvalidPropertyValue, // a value a control or a setting refuses
    InvalidPicture, // picture data that cannot be decoded
    ObjectNotAvailable, // something this system does not have (a voice, Word)
    NoPrinter, // no printer is installed
    PrintingFailed, // the printer refused the job or a page of it
};

class AppError : public std::runtime_error {
public:
    explicit AppError(Failure failure, const QString& what = {})
        : std::runtime_error(what.toStdString()), failure_(failure)
    {}
    Failure failure() const { return failure_; }

private:
    Failure failure_;
};
