/*
 * Output passes its buffered text to the sink in one piece and counts rows only once their text
 * has been taken; writeToStream makes a C stream into such a sink and turns any failure into the
 * system's reason.
 */
#include "batch/RowWriter.h"

#include <cerrno>
#include <cstring>

namespace batch {

bool Output::flush()
{
    if (m_failed)
        return false;
    // An empty buffer succeeds without calling the sink; after one refusal every later flush
    // fails, and the rows still pending are never counted.
    if (m_used > 0 && !m_sink(std::string_view(m_data.data(), m_used))) {
        m_failed = true;
        return false;
    }
    m_used = 0;
    m_rows += m_pending;
    m_pending = 0;
    return true;
}

WriteResult Output::result() const
{
    return {m_rows, m_failed ? "the output did not take the table's text" : std::string()};
}

WriteResult writeToStream(std::FILE *out, const std::function<WriteResult(const Sink &)> &writeAll)
{
    int failure = 0;
    const Sink sink = [out, &failure](std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), out) == text.size())
            return true;
        // errno is read straight after the failed fwrite, before another call can change it.
        failure = errno;
        return false;
    };
    WriteResult result = writeAll(sink);
    if (result.ok() && std::fflush(out) != 0)
        failure = errno;
    if (failure != 0)
        // The system's reason alone, as a report that fails to print gives it.
        result.error = std::strerror(failure);
    else if (!result.ok() || std::ferror(out))
        result.error = "write failed";
    return result;
}

} // namespace batch
