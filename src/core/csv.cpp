#include "core/csv.h"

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
  size = data_.size();
  loaded = true;
}

void cCsvReader::close() {
  std::string().swap(data_);
  position = 0;
  size = 0;
  linesRead = 0;
  loaded = false;
}

namespace {
inline bool isSpecial(char c) { return c == ';' || c == '\r' || c == '\n'; }
}  // namespace

std::uint16_t cCsvReader::readRecord(bool keepEmpty) {
  size_t count = 0;
  if (position >= size) {
    fields.clear();
    malformedText = false;
    return 0;
  }
  const char* p = data_.data() + position;
  const char* const end = data_.data() + size;
  bool comment = false;
  field_.clear();
  malformedText = false;

  auto emit = [&] {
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
      if (*p == '#' && field_.empty() && count == 0) {
        comment = true;
        p = q;
        continue;
      }
      field_.append(p, q);
      p = q;
      if (p == end) {
        emit();  // the field is not empty
        break;
      }
    }
    // *p is ';', CR or LF (LF is dropped: it ends nothing).
    const char b = *p++;
    const bool exhausted = p == end;
    if ((b != '\n' || exhausted) && (!field_.empty() || keepEmpty)) emit();
    if (b == '\r' || exhausted) break;
  }

  position = static_cast<std::uint64_t>(p - data_.data());
  fields.resize(count);
  ++linesRead;
  return static_cast<std::uint16_t>(count);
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
