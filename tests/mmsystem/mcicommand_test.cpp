#include "platform/mmsystem/mcicommand.h"

#include <gtest/gtest.h>

namespace {

using Verb = MciCommand::Verb;

TEST(ParseMciCommand, Accepts) {
    const struct {
        const char* text;
        Verb verb;
        const char* device;
        bool notify;
        const char* type;
        const char* alias;
        bool hasFrom;
        std::uint32_t from;
    } cases[] = {
        {"open Music.rmi alias Background", Verb::Open, "Music.rmi", false, "", "Background", false, 0},
        {"Play Background from 0 notify", Verb::Play, "Background", true, "", "", true, 0},
        {"play Background from 0 notify", Verb::Play, "Background", true, "", "", true, 0},
        {"stop Background", Verb::Stop, "Background", false, "", "", false, 0},
        {"close Background", Verb::Close, "Background", false, "", "", false, 0},
        {"  OPEN \"my music.mid\"  TYPE Sequencer ALIAS song NOTIFY ", Verb::Open, "my music.mid", true,
         "Sequencer", "song", false, 0},
        {"play song notify from 1500", Verb::Play, "song", true, "", "", true, 1500},
        {"stop song NoTiFy", Verb::Stop, "song", true, "", "", false, 0},
        {"close\tsong\r\nnotify", Verb::Close, "song", true, "", "", false, 0},
        {"play \"a b\"", Verb::Play, "a b", false, "", "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseMciCommand(c.text);
        ASSERT_TRUE(std::holds_alternative<MciCommand>(parsed)) << std::get<MCIERROR>(parsed);
        const auto& command = std::get<MciCommand>(parsed);
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.device, c.device);
        EXPECT_EQ(command.notify, c.notify);
        EXPECT_EQ(command.type, c.type);
        EXPECT_EQ(command.alias, c.alias);
        EXPECT_EQ(command.hasFrom, c.hasFrom);
        EXPECT_EQ(command.from, c.from);
    }
}

TEST(ParseMciCommand, RejectsWithTheErrorCode) {
    const struct {
        const char* text;
        MCIERROR error;
    } cases[] = {
        {nullptr, MCIERR_MISSING_COMMAND_STRING},
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"   ", MCIERR_MISSING_COMMAND_STRING},
        {"pause Background", MCIERR_UNRECOGNIZED_COMMAND},
        {"status Background mode", MCIERR_UNRECOGNIZED_COMMAND},
        {"opener x.mid", MCIERR_UNRECOGNIZED_COMMAND},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"open", MCIERR_MISSING_DEVICE_NAME},
        {"close \"\"", MCIERR_MISSING_DEVICE_NAME},
        {"open \"Music.rmi alias Background", MCIERR_NO_CLOSING_QUOTE},
        {"open x.mid alias", MCIERR_MISSING_STRING_ARGUMENT},
        {"open x.mid type", MCIERR_MISSING_STRING_ARGUMENT},
        {"open x.mid alias \"\"", MCIERR_MISSING_STRING_ARGUMENT},
        {"open x.mid alias a alias b", MCIERR_DUPLICATE_FLAGS},
        {"play x notify notify", MCIERR_DUPLICATE_FLAGS},
        {"play x from", MCIERR_MISSING_PARAMETER},
        {"play x from start", MCIERR_BAD_INTEGER},
        {"play x from -1", MCIERR_BAD_INTEGER},
        {"play x from 12ms", MCIERR_BAD_INTEGER},
        {"play x from 99999999999", MCIERR_BAD_INTEGER},
        {"play x from 1 from 2", MCIERR_DUPLICATE_FLAGS},
        {"play x wait", MCIERR_UNRECOGNIZED_KEYWORD},
        {"stop x from 0", MCIERR_UNRECOGNIZED_KEYWORD},
        {"close x alias y", MCIERR_UNRECOGNIZED_KEYWORD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        const auto parsed = ParseMciCommand(c.text);
        ASSERT_TRUE(std::holds_alternative<MCIERROR>(parsed));
        EXPECT_EQ(std::get<MCIERROR>(parsed), c.error);
    }
}

}  // namespace
