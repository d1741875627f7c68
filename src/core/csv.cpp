/*
 * Reads and writes records of ';'-separated text. An open call sets view_, size and loaded, over
 * bytes the reader owns in data_ or over the caller's; each readRecord call then moves position
 * past one record, gathers a field's bytes in field_ and decodes them into fields. When writing,
 * each field puts the separator it needs in front of itself, its text is cleaned or its number
 * formatted into out_, and endRecord closes the record.
 */
#include "core/csv.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"

bool cCsvReader::open(const std::wstring& fileName) { return openPath(vsk::fsPath(fileName)); }

bool cCsvReader::openPath(const std::filesystem::path& path) {
  close();
  std::string bytes;
  if (!vsk::readWholeFile(path, bytes)) return false;
  openBytes(std::move(bytes));
  return true;
}

void cCsvReader::openBytes(std::string bytes) {
  close();
  data_ = std::move(bytes);
  // Taken after the move because the view must point into data_ itself; a short string's bytes lie
  // inside the string object and do not travel with a move.
  view_ = data_;
  size = data_.size();
  loaded = true;
}

void cCsvReader::openView(std::string_view bytes) {
  close();
  view_ = bytes;
  size = bytes.size();
  loaded = true;
}

void cCsvReader::close() {
  // Swapping with an empty temporary gives the memory back, which clear() need not do.
  std::string().swap(data_);
  view_ = {};
  position = 0;
  size = 0;
  linesRead = 0;
  loaded = false;
}

namespace {
inline bool isSpecial(char c) { return c == ';' || c == '\r' || c == '\n'; }
}  // namespace

int cCsvReader::readRecord(bool keepEmpty) {
  size_t count = 0;
  if (position >= size) {
    fields.clear();
    malformedText = false;
    cut = false;
    return 0;
  }
  const char* p = view_.data() + position;
  const char* const end = view_.data() + size;
  bool comment = false;
  field_.clear();
  malformedText = false;
  cut = false;
  size_t kept = 0;  // bytes of the record's fields
  // Past a bound the rest of the record, up to its CR, goes unread: after a
  // ';' it holds another field (an empty one counts when kept).
  const auto passOver = [&] {
    const void* cr = std::memchr(p, '\r', static_cast<size_t>(end - p));
    const char* stop = cr ? static_cast<const char*>(cr) : end;
    cut = cut || keepEmpty || std::any_of(p, stop, [](char c) { return c != ';' && c != '\n'; });
    p = cr ? stop + 1 : end;
  };

  auto emit = [&] {
    // Strings left from the previous record are reused with their capacity; the resize at the end
    // drops those beyond count.
    if (count < fields.size()) {
      fields[count].clear();
    } else {
      fields.emplace_back();
    }
    if (!vsk::appendFromUtf8(fields[count], field_)) malformedText = true;
    ++count;
    field_.clear();
  };

  for (;;) {
    if (comment) {
      // The rest of a comment record, up to its CR, is skipped.
      const void* cr = std::memchr(p, '\r', static_cast<size_t>(end - p));
      p = cr ? static_cast<const char*>(cr) + 1 : end;
      break;
    }
    const char* q = p;
    while (q < end && !isSpecial(*q)) ++q;
    if (q > p) {
      // The LF of the previous record's CR LF is read first here, but adds neither text nor a
      // field, so a '#' after it still starts a comment.
      if (*p == '#' && field_.empty() && count == 0) {
        comment = true;
        p = q;
        continue;
      }
      const size_t length = static_cast<size_t>(q - p);
      // kept never exceeds the bound, so the subtraction cannot wrap. With 1048570 bytes kept and
      // 10 more to come, 6 are taken and the record is cut.
      if (length > kMaxRecordBytes - kept) {
        field_.append(p, kMaxRecordBytes - kept);
        emit();
        cut = true;
        p = q;
        passOver();
        break;
      }
      field_.append(p, q);
      kept += length;
      p = q;
      if (p == end) {
        emit();  // the field is not empty
        break;
      }
    }
    // *p is ';', CR or LF (LF is dropped: it ends nothing).
    const char b = *p++;
    const bool exhausted = p == end;
    // An LF that is the last byte does end the record: after a final CR LF, keepEmpty yields one
    // more record with a single empty field.
    if ((b != '\n' || exhausted) && (!field_.empty() || keepEmpty)) emit();
    if (b == '\r' || exhausted) break;
    // Tested after the CR and end checks, so a record of exactly kMaxFields fields is not marked
    // as cut.
    if (count == kMaxFields) {
      passOver();
      break;
    }
  }

  position = static_cast<std::uint64_t>(p - view_.data());
  fields.resize(count);
  if (linesRead < INT_MAX) ++linesRead;
  return static_cast<int>(count);
}

namespace vsk {

void CsvWriter::separator() {
  if (inRecord_) out_ += ';';
  inRecord_ = true;
}

void CsvWriter::appendClean(std::string_view utf8) {
  for (char c : utf8) out_ += (c == ';' || c == '\r' || c == '\n' || c == '\0') ? ' ' : c;
}

CsvWriter& CsvWriter::field(std::wstring_view text) {
  separator();
  appendClean(toUtf8(text));
  return *this;
}

CsvWriter& CsvWriter::field(std::string_view utf8Text) {
  separator();
  appendClean(utf8Text);
  return *this;
}

CsvWriter& CsvWriter::field(int value) { return field(static_cast<long long>(value)); }

CsvWriter& CsvWriter::field(long long value) {
  separator();
  out_ += formatInt(value);
  return *this;
}

CsvWriter& CsvWriter::field(float value, int precision) {
  separator();
  out_ += formatFloat(value, precision);
  return *this;
}

CsvWriter& CsvWriter::field(double value, int precision) {
  separator();
  out_ += formatDouble(value, precision);
  return *this;
}

CsvWriter& CsvWriter::endRecord() {
  out_ += "\r\n";
  inRecord_ = false;
  return *this;
}

CsvWriter& CsvWriter::comment(std::string_view utf8Text) {
  // An open record is ended first, since a '#' after other fields would be read back as text.
  if (inRecord_) endRecord();
  out_ += '#';
  appendClean(utf8Text);
  return endRecord();
}

std::string withoutFinalLineBreak(std::string text) {
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  return text;
}

bool CsvWriter::save(const std::filesystem::path& path) const { return writeWholeFile(path, out_); }

}  // namespace vsk
