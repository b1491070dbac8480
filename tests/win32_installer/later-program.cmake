# The program of the test's later version: the same file with a few bytes
# appended, which Windows' loader ignores, so that an upgrade that kept the
# old file shows.
file(COPY_FILE ${PROGRAM} ${LATER})
file(APPEND ${LATER} "later version")
