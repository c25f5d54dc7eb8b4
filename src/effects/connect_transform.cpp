/*
 * Copies the position once per call; later movement of connection is not followed.
 */
#include "effects/connect_transform.h"

#include "platform/transform.h"

void Connect_transform::start() {
    do_connect();
}

void Connect_transform::do_connect() {
    if (connection) transform().set_position(connection->position());
}
